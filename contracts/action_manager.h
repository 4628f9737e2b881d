// Runs what the user has bound to a key. Windows reach it through common/services/key_routing.h; it reads the
// state of Ctrl, Shift and Alt itself. UI thread only.
#pragma once

#include "contracts/component.h"
#include "contracts/list_info.h"

#include <vector>

// The windows that have menus of their own.
enum window_context { main_window_context = 0, playlist_window_context = 1, mini_player_context = 2 };

class action_manager : public component {
public:
    static constexpr GUID kind = make_guid("{85BF8F70-6D5E-4B60-9F08-E93A14FD52E2}");

    // Both return whether anything is bound to the press. `selection` is the window's selected rows, or nothing.
    // Runs the item of that window's menus.
    virtual bool on_menu_key(int window_context, int virtual_key, const std::vector<list_info*>& selection) = 0;
    // Runs the action of that scope (see action_set.h).
    virtual bool on_key(const GUID* scope, int virtual_key, const std::vector<list_info*>& selection) = 0;
};
