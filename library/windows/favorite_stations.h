// The user's favourite internet-radio stations, kept in "favorate_cast.xml" of the library's data folder: their
// window, their menus in the file and playlist-add menus, and the way the directory windows add one. UI thread only.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "common/services/table_action_set.h"
#include "library/library_windows.h"
#include "library/windows/favorites_menu.h"

struct favorite_station {
    std::wstring name;
    std::wstring path;

    bool operator==(const favorite_station&) const = default;
};

// What the user starts with, and what a list that holds nothing falls back to.
const std::vector<favorite_station>& built_in_stations();

// Nothing when the file holds no station; a broken file holds none.
std::vector<favorite_station> load_favorite_stations();
// False when the file could not be written; it then stays as it was. The menus read it again afterwards.
bool save_favorite_stations(const std::vector<favorite_station>& stations);
// Where they are kept.
std::wstring favorite_stations_file();

bool is_favorite_radio_window_open();
// False, and nothing done, when the open window shows a station of that name already.
bool add_station_to_open_window(const favorite_station& station);

// Plays or adds a station through the main player.
void play_station(const favorite_station& station);
void add_station_to_playlist(const favorite_station& station);

// Under "즐겨찾기 방송 열기" or "즐겨찾기 방송 추가", an item for each station; the built-in ones while none is kept.
class favorite_radio_menu : public favorites_menu {
public:
    explicit favorite_radio_menu(favorites_menu_mode mode) : favorites_menu(mode) {}

    const wchar_t* get_name() override { return L"Favorates Cast Open"; }

private:
    bool needs_reading() override;
    std::vector<std::wstring> read_items() override;
    std::vector<list_info> tracks_of(int index) override;

    std::vector<favorite_station> stations_;
};

class favorite_radio_actions : public table_action_set {
public:
    favorite_radio_actions();
};
