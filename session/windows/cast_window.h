// The cast window: start and stop the broadcast, what the local monitor plays, the listeners, the bytes sent and the
// time on air, titles typed for the listeners and a mini layout, beside what it shares with the record window
// (session_window.h). It exists at most once and steers the session only through session_control. UI thread, but for
// the thread that logs in.
#pragma once

#include "contracts/guid.h"
#include "session/windows/session_window.h"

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
    bool close_wanted_ = false;
};
