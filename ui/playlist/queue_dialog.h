// The window in which the main player's play queue is reordered and shortened. UI thread only.
#pragma once

#include "common/services/table_action_set.h"

#include <windows.h>

// Does nothing while the dialog is open.
void show_queue_dialog(HWND owner);

class queue_dialog_actions : public table_action_set {
public:
    queue_dialog_actions();
};
