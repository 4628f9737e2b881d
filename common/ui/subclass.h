#pragma once

#include <windows.h>

#include "common/export.h"

// Takes over an existing window, whose messages then reach `window_proc`. A window has one such object at a time. The
// object lets go by itself when the window is destroyed, and can then be attached again. User-interface thread only.
class VUMO_API subclass {
public:
    subclass() = default;
    subclass(const subclass&) = delete;
    subclass& operator=(const subclass&) = delete;
    virtual ~subclass();

    // Does nothing while attached. An object that holds the window already is told to `deinit`.
    void init(HWND window);

    virtual void on_subclass() = 0;
    virtual LRESULT window_proc(UINT message, WPARAM wparam, LPARAM lparam) = 0;

    // Gives the window back. Overrides free what they hold, call this one, and are safe to run twice.
    virtual void deinit();

    // The object attached to a window, or null.
    static subclass* from_window(HWND window);

    // The first two keep their values after `deinit`, so that the message in hand can still be passed on.
    HWND hwnd = nullptr;
    WNDPROC old_proc = nullptr;
    bool subclassed = false;

protected:
    virtual LRESULT notify_proc(UINT message, WPARAM wparam, LPARAM lparam);

    // Hands a message to the window's previous procedure.
    LRESULT pass_on(UINT message, WPARAM wparam, LPARAM lparam) const;

    // Sends the window a message whose parameters and result may each be a number or a pointer.
    template <class Result = int, class First = int, class Second = int>
    Result send(UINT message, First wparam = 0, Second lparam = 0) const {
        return (Result)SendMessageW(hwnd, message, (WPARAM)wparam, (LPARAM)lparam);
    }

    // Asks for a repaint of the window, if there is one.
    void invalidate() const;

private:
    static LRESULT CALLBACK wndproc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
};
