// The window that shows the main player's active playlist; list_window.h has most of its commands. UI thread only.
#pragma once

#include <string>

#include "ui/playlist/list_window.h"

class playlist_window : public list_window {
public:
    playlist_window();
    ~playlist_window() override;

    // Null while the window does not exist.
    static playlist_window* instance();

    // Makes the window, hidden and at the skin's own size.
    bool open(HWND owner);
    // The user's choice, which the window stores with its place when it is destroyed.
    bool is_shown() const { return shown_; }
    void set_shown(bool shown);
    void hide_command() { set_shown(false); }

    void copy_titles_command(const selection& entries);
    void explore_command(const selection& entries);
    void find_command();
    void file_info_command();

    void enqueue_command(const selection& entries);
    void edit_queue_command();
    void clear_queue_command();

    void new_playlist_command();
    void rename_playlist_command();
    void delete_playlist_command();
    void next_playlist_command();
    void move_playlist_forward_command();
    void move_playlist_backward_command();

    void show_sort_menu();
    void show_operation_menu();

    // Draws the active playlist's name and total time anew.
    void refresh_caption();

private:
    LRESULT dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) override;
    void on_create();
    void on_destroy();
    void on_command(unsigned id);
    void relayout() override;

    bool shown_ = false;
    // At the skin's own size.
    RECT total_time_place_{};
    // The skin's picture under the playlist's name.
    dib caption_background_;
};
