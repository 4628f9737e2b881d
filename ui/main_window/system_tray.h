// The tray service, and the components that keep it informed.
#pragma once

#include "contracts/app_lifecycle.h"
#include "contracts/play_callback.h"
#include "contracts/tray_service.h"
#include "ui/main_window/tray_window.h"
#include "ui/messages.h"

#include <optional>

// UI thread only.
class system_tray : public static_component<tray_service> {
public:
    void show(bool shown) override;
    bool is_shown() override { return shown_; }
    void hide_to_tray() override;

    void refresh();
    // Leaves `is_shown` as it is, to be saved.
    void remove_icons() { icons_.reset(); }

private:
    bool shown_ = false;
    std::optional<tray_window> icons_;
};

system_tray& main_tray();

// Whether the tray icon stood for the taskbar button when the player last ended.
bool tray_chosen();

class tray_play_callback : public static_component<play_callback> {
public:
    play_manager* get_player() override;
    void on_track_start(const playback_thread*, const list_info&, bool) override { announce(); }
    void on_track_stop(const playback_thread*, const list_info&, stop_reason) override { announce(); }
    void on_pause(const playback_thread*, bool) override { announce(); }

private:
    static void announce();
};

class tray_lifecycle : public static_component<app_lifecycle> {
public:
    void on_start() override;
    void on_main_window_destroy() override { main_tray().remove_icons(); }
    void on_quit() override;
};
