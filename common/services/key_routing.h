// The one rule for which key presses run bindings. A window's bindings run for the keys that are addressed to it or to
// its controls, but not for the keys with which a text is typed and edited in a box, nor while a shortcut is being
// typed. What the playlist window has not bound, and does not need to move in its list, goes on to the main window's
// bindings.
#pragma once

#include "common/export.h"
#include "contracts/action_manager.h"

#include <windows.h>

#include <functional>
#include <optional>

struct key_window {
    HWND hwnd;
    const GUID* scope;
    std::optional<int> menu_context = {}; // for a window that has menus
    std::function<std::vector<list_info*>()> selection = {};
};

// For `pretranslate_message`. It does not consume the message, and returns whether a binding took the press. What runs
// may destroy the window.
VUMO_API bool run_key_bindings(const MSG& message, const key_window& window);
