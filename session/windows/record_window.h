// The record window: start, pause and stop, and the file being written, beside what it shares with the cast window
// (session_window.h). It exists at most once and steers the session only through session_control. UI thread.
#pragma once

#include "contracts/guid.h"
#include "session/windows/session_window.h"
#include <string>

inline constexpr GUID record_window_scope = make_guid("{1174FDB0-0447-400B-B81F-4052C3144EC5}");

class record_window final : public only_window<record_window, session_window> {
public:
    // Null while one is open.
    static HWND open();
    using session_window::open;

    LRESULT dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) override;

    void start() override;
    void stop() override;
    void toggle_pause();
    void choose_method(bool mixing) override;

private:
    record_window();
    void on_init() override;
    void on_command(unsigned id) override;
    void on_timer() override;
    void build_skin();
    void show_buttons(bool running);
    // Stops, then names the file and folder of what was recorded.
    void stop_and_tell();
    // Stops on what the engine said: the failure of the recording under way, or news while none is.
    void end_with(const std::wstring& texts);

    bool paused_ = false;
    // The file that the recording under way writes.
    std::wstring file_;
};
