// The main window, which owns the windows of all libraries and whose end is the end of the program. UI thread only.
#pragma once

#include "contracts/component.h"

#include <windows.h>

class main_window : public component {
public:
    static constexpr GUID kind = make_guid("{C2B3E9D7-80DF-4C80-B290-6CC62843399F}");

    virtual HINSTANCE get_instance() = 0;
    // Called once by the host, between on_init and on_start. `parent` is not used. Null on failure.
    virtual HWND create(HWND parent) = 0;
    // Each is null while that window does not exist.
    virtual HWND get_hwnd() = 0;
    virtual HWND get_playlist_hwnd() = 0;
    virtual HWND get_mini_player_hwnd() = 0;
};
