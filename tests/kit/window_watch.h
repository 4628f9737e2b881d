// Fails the test when the main window's thread of a program goes more than half a second without taking a message,
// and prints what that thread was doing then: the frames found on its stack, which the launcher names.
//
// Every program that `start_player` starts is watched. A test that makes the window wait on purpose says so with
// `window_watch::allow_waits`.
#pragma once

#include <windows.h>

#include <atomic>
#include <memory>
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

    // The waits that the test causes itself, until the object returned ends: they are printed, but fail nothing.
    class allowance {
    public:
        explicit allowance(std::atomic<int>& allowed) : allowed_(allowed) { ++allowed_; }
        ~allowance() { --allowed_; }
        allowance(const allowance&) = delete;
        allowance& operator=(const allowance&) = delete;

    private:
        std::atomic<int>& allowed_;
    };
    [[nodiscard]] static allowance allow_waits();

private:
    void watch();

    HANDLE process_;
    std::wstring window_class_;
    std::atomic<bool> stopping_ = false;
    std::thread thread_;
};

} // namespace kit
