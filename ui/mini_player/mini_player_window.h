// The window of the second, independent player, whose one playlist exists while the window does. Its list commands
// are in list_window.h. UI thread only.
#pragma once

#include "contracts/play_manager.h"
#include "contracts/skin_ids.h"
#include "ui/main_window/playback_follower.h"
#include "ui/mini_player/mini_slider.h"
#include "ui/mini_player/resource.h"
#include "ui/playlist/list_window.h"

// Opens the window, or closes the open one.
void toggle_mini_player();

class mini_player_window : public list_window, private playback_follower::display {
public:
    mini_player_window();

    // Null while the window does not exist.
    static mini_player_window* instance();

    // Where the window was last, or at first below `main_window`.
    void open(HWND main_window);

    void play_command();
    void pause_command() { player().toggle_pause(); }
    void stop_command() { player().stop(stop_reason::command); }
    void previous_command() { player().previous(); }
    void next_command() { player().next(); }
    void toggle_options_pane();
    void set_cast_link(bool linked);
    void close_command();

    // Brings the transport buttons and the seek slider in line with the player.
    void show_play_state();

    playback_follower follower{mini_player_id, *this};

private:
    LRESULT dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) override;
    bool pretranslate_message(MSG* message) override;
    void on_create();
    void on_destroy();
    void on_command(unsigned id);
    bool on_slider(UINT message, WPARAM wparam, LPARAM lparam);

    void restore_place(HWND main_window);
    void relayout() override;
    int options_pane_height() const;
    void set_volume(int volume);
    void show_cast_link();
    void store_settings();
    void load_list();
    bool wait_answering_for_saves_of(const std::wstring& file);
    void store_list();

    // mini_player_display.cpp
    void show_track(const list_info& track) override;
    void show_stream_title(const list_info& track) override;
    void show_error(const list_info& track, const wchar_t* text) override;
    void show_format(const format_info& format) override;
    void show_status(const play_status& status) override;
    void show_stopped() override;

    mini_slider seek_slider_{IDC_MINI_SEEK, mini_control::seek};
    mini_slider volume_slider_{IDC_MINI_VOLUME, mini_control::volume};
    bool options_shown_ = false;
    // While it is false, the list's file holds entries that the playlist does not have yet.
    bool list_loaded_ = false;
    // The file is damaged, or was locked. It stays until there are entries to store, and is set aside then.
    bool list_file_unread_ = false;
};
