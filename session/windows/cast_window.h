// The cast window: start and stop the broadcast, what the local monitor plays, the listeners, the bytes sent and the
// time on air, titles typed for the listeners and a mini layout, beside what it shares with the record window
// (session_window.h). It exists at most once and steers the session only through session_control. UI thread, but for
// the thread that logs in.
#pragma once

#include "contracts/guid.h"
#include "session/windows/session_window.h"

#include <cstdint>
#include <string>
#include <thread>

inline constexpr GUID cast_window_scope = make_guid("{CDA55D6D-A3AC-485E-94F0-EB37C3CBA91F}");

class cast_window final : public only_window<cast_window, session_window> {
public:
    // Null while one is open.
    static HWND open();
    using session_window::open;

    LRESULT dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) override;

    // The login runs on a thread of its own, so that a silent server never holds up the window; the buttons show the
    // broadcast once it is on the air.
    void start() override;
    void stop() override;
    bool is_starting() const { return starting_; }
    void choose_method(bool mixing) override;
    // The mini layout holds only the transport, the voice button and the title row.
    void toggle_mini();
    bool is_mini() const { return mini_; }
    void choose_monitor(int mode);
    void send_typed_title();
    void choose_title_time();
    int monitor_mode() const { return monitor_mode_; }

private:
    cast_window();
    void on_init() override;
    void on_command(unsigned id) override;
    void on_slider(unsigned id) override;
    void on_timer() override;
    void build_skin();
    void show_buttons(bool running);
    void fill_titles();
    void place_title_box();
    void add_full_controls(const skin_builder& add);
    void set_full_controls();
    void begin_start();
    void on_started();
    // Stops, then says how long the broadcast was on the air and what it sent.
    void stop_and_tell();
    // Stops on what the session said: the failure of the broadcast asked for, or news while none is.
    void end_with(const std::wstring& texts);
    // "00:01:02 동안 120K를 보냈습니다".
    std::wstring time_on_air(std::uint64_t sent) const;

    HWND titles_ = nullptr;
    bool mini_ = false;
    int monitor_mode_ = 1;
    int opening_master_ = -1;
    int chosen_master_ = -1;
    DWORD title_tick_ = 0;
    std::thread starter_;
    bool starting_ = false;
    // Asked for while the login ran, done when it has ended.
    bool stop_wanted_ = false;
    // The stop asked for while the login ran came from the stop button, which says how the broadcast ended.
    bool tell_at_stop_ = false;
    bool close_wanted_ = false;
    // A start was asked for and no stop since: the session's texts are then the broadcast's failure.
    bool start_asked_ = false;
};
