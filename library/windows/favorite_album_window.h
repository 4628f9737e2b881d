// The window in which favourite albums are composed and kept: the albums under their artists on the left, the tracks
// of the chosen album, or of the one being composed, on the right. UI thread only.
#pragma once

#include <vector>

#include "common/services/table_action_set.h"
#include "contracts/list_info.h"
#include "library/library_windows.h"

// Does nothing while the window is open; otherwise starts a new album with copies of the given tracks.
void open_favorite_album_window_with(const std::vector<list_info*>& tracks);
bool is_favorite_album_window_open();

class favorite_album_actions : public table_action_set {
public:
    favorite_album_actions();
};
