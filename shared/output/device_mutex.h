// Lets one output at a time, in any process, hold a device. As with any mutex of the system, only the thread that has
// acquired it can release it; a release by another thread, or a second one, does nothing.
#pragma once

#include "common/core/handles.h"
#include "contracts/play_callback.h"

#include <atomic>

class device_mutex {
public:
    explicit device_mutex(const wchar_t* name) : handle_(CreateMutexW(nullptr, FALSE, name)) {}

    bool acquire(DWORD timeout_ms);
    void release() { ReleaseMutex(handle_.get()); }

private:
    unique_handle handle_;
};

// Frees the device for others as soon as the main player stops, ends or fails.
class device_release_callback : public static_component<play_callback> {
public:
    explicit device_release_callback(device_mutex& mutex) : mutex_(mutex) {}

    play_manager* get_player() override;
    void on_track_start(const playback_thread* session, const list_info&, bool) override { session_ = session; }
    void on_track_stop(const playback_thread* session, const list_info&, stop_reason reason) override;
    void on_error(const playback_thread*, play_error) override { mutex_.release(); }

private:
    device_mutex& mutex_;
    std::atomic<const playback_thread*> session_ = nullptr;
};
