// The library's windows, as the rest of the library reaches them. Each `open_…` function opens its window as a
// modeless dialog owned by the main window, and leaves one that is already open as it is. UI thread only.
#pragma once

#include <string>

void open_album_list_window();
// File and library search.
void open_search_window();
void open_bind_folder_window();
void open_favorite_album_window();
void open_favorite_radio_window();

// The directories of internet radio.
void open_shoutcast_window();
void open_icecast_window();
void open_radio_ranking_window();

// Adds a station to "favorate_cast.xml", or to the open favourite stations window. False, with nothing changed, when
// the file cannot be read or already holds a station of that name, whatever its case.
bool add_favorite_station(const std::wstring& name, const std::wstring& address);
