// One run of the player, from loading the libraries to unloading them. Lives on the UI thread.
#pragma once

#include "host/host_window.h"

class application {
public:
    application();
    ~application();

    // Returns the process's exit code.
    int run(const open_request& first_request);

private:
    bool start();
    void run_message_loop();
    bool wait_for_message(MSG& message);
    void serve_later_starts();
    void hand_on_later_starts();
    void end_session();
    static LRESULT CALLBACK watch_main_window(int code, WPARAM wparam, LPARAM lparam);
    static void CALLBACK end_under_a_held_loop(HWND, UINT, UINT_PTR timer, DWORD);
    void stop();

    std::optional<host_window> host_window_;
    HWND main_hwnd_ = nullptr;
    bool initialised_ = false;
    // Whether the outermost loop waits for a message, so that no loop of a menu, a dialog or a move lies beneath.
    bool waiting_for_messages_ = false;
    HHOOK main_window_watch_ = nullptr;
};

void show_start_error(const std::wstring& text);
