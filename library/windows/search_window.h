// The library search: tracks of the library, of the last result or of a folder, picked by a title-format condition
// and keywords or a truth value, ordered by another title format, and handed to the player. The search runs on a
// thread of its own behind a small progress window. UI thread only.
#pragma once

#include "common/services/table_action_set.h"
#include "library/library_windows.h"

class search_window_actions : public table_action_set {
public:
    search_window_actions();
};
