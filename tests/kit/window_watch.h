// Fails the test when the main window's thread of a program goes more than half a second without taking a message,
// and prints what that thread was doing then: the frames found on its stack, which the launcher names.
//
// Every program that `start_player` starts is watched, and the main window that a test makes in its own process. There
// the window's thread is the test's: only the time in which it dispatches messages for the kit is the program's, and
// the rest, such as making a fixture or waiting for a Linux tool, the test's own.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

namespace kit {

inline constexpr int longest_window_wait_ms = 500;

class window_watch {
public:
    // Watches the process's window of that class from when it appears until it goes or this object ends.
    window_watch(HANDLE process, std::wstring window_class);
    ~window_watch();
    window_watch(const window_watch&) = delete;
    window_watch& operator=(const window_watch&) = delete;

    // Lives on a thread of the test while it dispatches messages.
    class dispatching {
    public:
        dispatching();
        ~dispatching();
        dispatching(const dispatching&) = delete;
        dispatching& operator=(const dispatching&) = delete;
    };

private:
    void watch();

    HANDLE process_;
    bool is_this_process_;
    std::wstring window_class_;
    std::atomic<bool> stopping_ = false;
    std::thread thread_;
};

} // namespace kit
