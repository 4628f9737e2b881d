// The album list: the whole library as a tree, grouped by folder or by the levels of a view, narrowed by a filter, each
// node to be played, added, copied or dragged out. UI thread only.
#pragma once

#include "common/services/table_action_set.h"
#include "library/library_windows.h"

class album_tree;

// The model outlives the window, and with it the texts it has formatted.
album_tree& shared_album_tree();

class album_list_actions : public table_action_set {
public:
    album_list_actions();
};
