// Makes the windows of all libraries one group around the main window: they snap to it, move with it while they touch
// it, and are raised, hidden and kept on top with it. UI thread only.
#pragma once

#include "contracts/component.h"

#include <windows.h>

class window_snapper : public component {
public:
    static constexpr GUID kind = make_guid("{EC5B5B33-8380-410D-982A-33DB6D752947}");

    virtual void unregister(HWND window) = 0;
    // The window takes part until it is destroyed or unregistered.
    virtual void register_window(HWND window) = 0;
    virtual bool has_main_window() = 0;
    virtual void raise_all() = 0;
    virtual void set_topmost(bool topmost) = 0;
    // Attached windows move together.
    virtual void attach(HWND window) = 0;
    virtual void detach(HWND window) = 0;

    HWND main_hwnd = nullptr; // assigned by the main window
};
