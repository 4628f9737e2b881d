// The views of the album list: each a name and a title format whose "|"-separated parts are the levels of the tree.
// They are kept in the settings section "album_list", with four built-in views when none is stored. UI thread only.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct album_view {
    std::wstring name;
    std::wstring format;

    bool operator==(const album_view&) const = default;
};

struct album_views {
    std::vector<album_view> list;
    // Whether the nodes of the tree are ordered by name.
    bool sorted = true;
};

album_views load_album_views();
void save_album_views(const album_views& views);

// The modal editor of the views. It stores what the user leaves it with, and returns that.
album_views edit_album_views(HWND owner, const album_views& views);
