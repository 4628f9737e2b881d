// The base of every periodic action. Timers belong to the user-interface thread and tick inside its message loop.
#pragma once

#include <windows.h>

#include "common/export.h"

class VUMO_API timer {
public:
    timer() = default;
    timer(const timer&) = delete;
    timer& operator=(const timer&) = delete;

    virtual void on_timer() = 0;
    virtual ~timer();

    // Starts or restarts the timer; false when the system has none left.
    bool set(unsigned milliseconds);
    void kill();
    bool is_running() const { return id_ != 0; }

private:
    static void CALLBACK dispatch(HWND, UINT, UINT_PTR id, DWORD);

    UINT_PTR id_ = 0;
};
