// The base of every worker thread. It offers no stop: a derived class makes `run` return, and calls `wait` in its own
// destructor, because its members are gone by the time this one's waits.
#pragma once

#include "common/core/handles.h"
#include "common/export.h"

#include <functional>

class VUMO_API thread {
public:
    thread() = default;
    thread(const thread&) = delete;
    thread& operator=(const thread&) = delete;
    virtual ~thread();

    // The thread's body. Its result is ignored.
    virtual int run() = 0;

    // False when the system has no thread left. An earlier run is waited for first.
    bool create();

    // Both return the previous suspend count.
    unsigned resume();
    unsigned suspend();

    // Takes the values of SetThreadPriority.
    bool priority(int priority);

    // True once `run` has returned, or when it was never started. The thread itself gets false at once.
    bool wait(DWORD milliseconds = INFINITE) const;

    HANDLE handle() const { return handle_.get(); }
    unsigned id() const { return id_; }

private:
    unique_handle handle_;
    unsigned id_ = 0;
};

// Runs `body` on a thread that nobody waits for, and keeps `library`, the caller's own (`this_library()`), loaded until
// the body and all that it holds are gone: so the thread may outlive the window that started it, and the unloading of
// the plug-ins as the player closes. False when no thread could be made.
VUMO_API bool start_keeping_library(HMODULE library, std::function<void()> body);
