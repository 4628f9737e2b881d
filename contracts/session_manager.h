// Broadcasting and recording, as the main window and the mini player see them. UI thread only.
#pragma once

#include "contracts/component.h"

#include <windows.h>

class session_manager : public component {
public:
    static constexpr GUID kind = make_guid("{4E4C3ACB-0401-47E3-9E0B-3EE10B20259F}");

    // Each returns the new window; null while it, or a session, is already open.
    virtual HWND open_cast_window() = 0;
    virtual HWND open_record_window() = 0;
    // Whether the mini player's music takes part in the session.
    virtual void set_mini_player_linked(bool linked) = 0;
    virtual bool is_mini_player_linked() = 0;
    // What the user has chosen, to which the players return after a session. Volumes are in thousandths.
    virtual void set_main_volume(int volume) = 0;
    virtual void set_main_mute(bool muted) = 0;
    virtual void set_mini_volume(int volume) = 0;
    virtual void set_mini_mute(bool muted) = 0;
};
