// The record window: start, pause and stop, the recording method, the voice button that ducks the music, the levels,
// two meters, the elapsed time and the file being written. It exists at most once and steers the session only through
// session_control. UI thread, but for the fade thread, which ramps the levels, and the meter components, which post.
#pragma once

#include "common/core/thread.h"
#include "common/core/timer.h"
#include "common/ui/dialog.h"
#include "common/ui/skin/skin.h"
#include "contracts/guid.h"

#include <atomic>
#include <memory>

inline constexpr GUID record_window_scope = make_guid("{1174FDB0-0447-400B-B81F-4052C3144EC5}");

class record_window final : public dialog, private timer {
public:
    // Null while one is open.
    static HWND open();
    static record_window* current();
    ~record_window() override;

    bool pretranslate_message(MSG* message) override;
    LRESULT dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) override;

    void start();
    void stop();
    void toggle_pause();
    void toggle_voice();
    void choose_method(bool mixing);
    bool is_mixing() const { return mixing_; }
    // The page "Record" in a window of its own, one at a time.
    void open_settings();
    // Moves a slider by `delta` within its range, as if the user had moved it.
    void step_slider(unsigned id, int delta, int minimum, int maximum);

private:
    class fade_thread : public thread {
    public:
        explicit fade_thread(record_window& window) : window_(window) {}
        ~fade_thread() override { wait(); }
        int run() override;

    private:
        record_window& window_;
    };

    record_window();
    void on_init();
    void on_command(unsigned id);
    void on_slider(unsigned id);
    void on_timer() override;
    void build_skin();
    void show_buttons(bool running);
    void show_messages(bool stop_recording);
    void restore_position();

    std::unique_ptr<skin> skin_;
    fade_thread fader_{*this};
    bool mixing_ = true;
    dialog* settings_window_ = nullptr;
    std::atomic<bool> voice_on_ = false;
    std::atomic<bool> fading_ = false;
    bool paused_ = false;
    DWORD start_tick_ = 0;
};
