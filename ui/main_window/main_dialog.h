// The main window. It holds the parts that make it up, builds them into the skin, and hands each message to the part
// or the command (main_commands.h) that it concerns. Its end is the end of the program. UI thread only.
#pragma once

#include "common/core/timer.h"
#include "common/ui/dialog.h"
#include "common/ui/modal_windows.h"
#include "ui/main_window/equalizer_panel.h"
#include "ui/main_window/headphone_panel.h"
#include "ui/main_window/main_playback.h"
#include "ui/main_window/menu_buttons.h"
#include "ui/playlist/playlist_window.h"

#include <optional>

class main_dialog : public dialog, private timer {
public:
    // Null while the window does not exist.
    static main_dialog* instance();

    // Builds the skin that the settings ask for, and puts the whole state into it.
    void apply_skin();
    // Volume, mute, play order and the choice of time.
    void show_settings();

    bool pretranslate_message(MSG* message) override;
    LRESULT dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) override;

    main_skin look;
    track_display display{look};
    equalizer_panel equalizer_page{look};
    headphone_panel headphone_page{look};
    menu_buttons menus{look};
    playlist_window list;
    main_playback playback{display, list.view};

private:
    std::optional<modal_watch> modal_windows_;

    void on_create();
    void label_sliders();
    void open_playlist_window();
    void connect_services();
    void on_destroy();
    void on_timer() override;
    void on_slider(unsigned id);
    void on_resized();
    void leave_skin();
    void restore_small_width();
};
