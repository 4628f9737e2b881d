// Lists the entries of the main player's playlists that hold a keyword, to be played, queued, added or gone to.
// UI thread only.
#pragma once

#include <windows.h>

#include "common/services/table_action_set.h"

// Does nothing while the dialog is open.
void open_find_dialog(HWND owner);

class find_dialog_actions : public table_action_set {
public:
    find_dialog_actions();
};
