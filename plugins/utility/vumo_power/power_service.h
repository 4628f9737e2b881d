// What the power manager waits for and what it does then: the events still pending, the due time, and the exit
// sequence that runs the file menu's exit command until the program ends. One object for the library's life.
//
// `on_event` runs on whatever thread fires; it touches only the pending list, under the lock, and posts to the hidden
// window. Everything else belongs to the UI thread.
#pragma once

#include "common/core/critsec.h"
#include "common/core/timer.h"
#include "contracts/event_def.h"

#include <windows.h>

#include <atomic>
#include <ctime>
#include <mutex>
#include <vector>

enum class power_action : int { none = 0, quit = 1, power_off = 2 };
enum class wait_mode : int { events = 0, delay = 1, clock = 2 };

class power_service {
public:
    power_service();
    ~power_service();
    power_service(const power_service&) = delete;
    power_service& operator=(const power_service&) = delete;

    static power_service& instance();

    // Creates the hidden window that runs the exit sequence.
    void start();

    // Any thread.
    void on_event(event_def* event);

    // What the dialog confirms. Waiting for events disarms the due time, and so does choosing no action.
    void wait_for_events(power_action action, std::vector<event_def*> events);
    void wait_until(power_action action, wait_mode mode, std::time_t due);

    power_action action() const { return action_; }
    wait_mode mode() const { return mode_; }
    const std::vector<event_def*>& chosen() const { return chosen_; }
    std::time_t load_time() const { return load_time_; }
    // Whether the program will quit or power off once the time is due or the chosen events have happened.
    bool is_armed() const;

    // The fields of the dialog, kept to show them again.
    int delay_hours = 0, delay_minutes = 0, clock_hour = 0, clock_minute = 0;

private:
    class due_timer : public timer {
    public:
        explicit due_timer(power_service& owner) : owner_(owner) {}
        void on_timer() override;
        std::time_t due = 0;

    private:
        power_service& owner_;
    };

    static LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    void start_exit_sequence();
    void try_exit();

    std::atomic<power_action> action_ = power_action::none;
    std::atomic<wait_mode> mode_ = wait_mode::events;
    std::vector<event_def*> chosen_;
    std::mutex pending_lock_;
    std::vector<event_def*> pending_;
    const std::time_t load_time_;
    due_timer due_timer_{*this};
    HWND window_ = nullptr;
};

// The moment of a local clock time, with the daylight saving of that day.
std::time_t local_time_of(int year, int month, int day, int hour, int minute);
