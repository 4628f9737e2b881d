// The two icons in the notification area, and the hidden window that hears what is done to them. The program icon
// brings the main window back and has a menu; each corner of the state icon is a transport button. UI thread only.
#pragma once

#include "common/core/handles.h"
#include "ui/messages.h"

#include <string>

class tray_window {
public:
    static constexpr UINT program_icon_id = 1234;
    static constexpr UINT state_icon_id = 1235;

    explicit tray_window(HWND main);
    tray_window(const tray_window&) = delete;
    tray_window& operator=(const tray_window&) = delete;
    ~tray_window();

    // Shows the main player's state, with the main window's caption as the tip.
    void refresh();

private:
    static LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    void notify_shell(DWORD operation) const;
    void on_icon_message(UINT icon_id, UINT mouse_message) const;
    void show_menu() const;
    void on_state_icon_click() const;
    HICON state_icon() const;

    HWND main_;
    unique_icon program_icon_, stopped_icon_, playing_icon_, paused_icon_;
    unique_window window_;
};

void hide_into_tray(HWND main);
void bring_back_from_tray(HWND main);
