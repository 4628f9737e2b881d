// Looks for a keyword in the main player's playlists. UI thread only.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class list_info;
class playlist;

struct search_options {
    bool in_all_playlists = false;
    bool by_path = true;
    bool by_artist = true;
    bool by_title = true;
    bool by_album = true;
};

// An entry as it was found. It is named by ids, because it may leave its playlist at any time.
struct search_hit {
    // Each is null once that thing is gone.
    playlist* find_playlist() const;
    list_info* find_entry() const;

    std::wstring display;
    std::wstring playlist_name;
    std::wstring playlist_id;
    std::wstring entry_id;
};

// The hits in the order of the playlists and their entries. A search of more than two playlists runs behind a modal
// progress dialog over `owner`; cancelling that keeps what has been found.
std::vector<search_hit> search_playlists(HWND owner, const std::wstring& keyword, const search_options& options);
