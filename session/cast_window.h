// The cast window: start and stop the broadcast, the voice button that ducks the music, the mixing method, what the
// local monitor plays, the levels, the listeners, the bytes sent and the time on air, and titles typed for the
// listeners. It exists at most once and steers the session only through session_control. UI thread, but for the fade
// thread, which ramps the levels.
#pragma once

#include "common/core/thread.h"
#include "common/core/timer.h"
#include "common/ui/dialog.h"
#include "common/ui/skin/skin.h"
#include "contracts/guid.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>

struct skin_builder;

inline constexpr GUID cast_window_scope = make_guid("{CDA55D6D-A3AC-485E-94F0-EB37C3CBA91F}");

class cast_window final : public dialog, private timer {
public:
    // Null while one is open.
    static HWND open();
    static cast_window* current();
    ~cast_window() override;

    bool pretranslate_message(MSG* message) override;
    LRESULT dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) override;

    // The login runs on a thread of its own, so that a silent server never holds up the window; the buttons show the
    // broadcast once it is on the air.
    void start();
    void stop();
    bool is_starting() const { return starting_; }
    void toggle_voice();
    void choose_method(bool mixing);
    bool is_mixing() const { return mixing_; }
    // The mini layout holds only the transport, the voice button and the title row.
    void toggle_mini();
    bool is_mini() const { return mini_; }
    // The page "Cast" in a window of its own, one at a time.
    void open_settings();
    // Moves a slider by `delta` within its range, as if the user had moved it.
    void step_slider(unsigned id, int delta, int minimum, int maximum);
    void choose_monitor(int mode);
    void send_typed_title();
    void choose_title_time();
    int monitor_mode() const { return monitor_mode_; }

private:
    class fade_thread : public thread {
    public:
        explicit fade_thread(cast_window& window) : window_(window) {}
        ~fade_thread() override { wait(); }
        int run() override;

    private:
        cast_window& window_;
    };

    cast_window();
    void on_init();
    void on_command(unsigned id);
    void on_slider(unsigned id);
    void on_timer() override;
    void build_skin();
    void show_buttons(bool running);
    void restore_position();
    void fill_titles();
    void place_title_box();
    void add_full_controls(const skin_builder& add);
    void set_full_controls();
    void begin_start();
    void on_started();

    std::unique_ptr<skin> skin_;
    HWND titles_ = nullptr;
    fade_thread fader_{*this};
    bool mixing_ = true;
    bool mini_ = false;
    dialog* settings_window_ = nullptr;
    int monitor_mode_ = 1;
    int opening_master_ = -1;
    int chosen_master_ = -1;
    std::atomic<bool> voice_on_ = false;
    std::atomic<bool> fading_ = false;
    DWORD start_tick_ = 0;
    DWORD title_tick_ = 0;
    std::thread starter_;
    bool starting_ = false;
    // Asked for while the login ran, done when it has ended.
    bool stop_wanted_ = false;
    bool close_wanted_ = false;
};
