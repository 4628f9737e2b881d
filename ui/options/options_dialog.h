// The window in which all settings are changed: a tree of labels, and the page of the selected one. UI thread only.
#pragma once

#include <windows.h>

#include "common/services/table_action_set.h"

// Does nothing while the dialog is open.
void show_options_dialog(HWND owner);

class options_action_set : public table_action_set {
public:
    options_action_set();
};
