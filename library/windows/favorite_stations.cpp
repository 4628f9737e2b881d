/*
 * Moves the favourite stations between their XML file and vectors, and turns a station into tracks
 * for the player or the menus. Each load reads the file afresh; the only state kept between calls
 * is menu_reloads, which a successful save sets and each menu clears for itself. While the
 * favourites window is open it holds the list that counts, so add_favorite_station hands new
 * stations to it and leaves the file alone.
 */
#include "library/windows/favorite_stations.h"

#include <algorithm>

#include <utility>

#include "common/core/core.h"
#include "common/core/files.h"
#include "common/core/text.h"
#include "common/core/xml_reader.h"
#include "common/core/xml_writer.h"
#include "library/windows/library_window.h"

namespace {

// Names the file on disk: with another string here, lists already saved would no longer be found.
constexpr const wchar_t* file_name = L"favorate_cast.xml";

// One mark for each favorites_menu_mode, indexed by its value: 0 for open, 1 for append. Both
// start true so that each menu reads the file on first use.
std::array<bool, 2> menu_reloads{true, true};

// The state is kept beside the stations because an empty vector alone does not tell a broken file
// from one without stations.
struct station_file {
    std::vector<favorite_station> stations;
    xml_read_result state;
};

station_file read_station_file() {
    station_file file;
    file.state = read_xml_file(library_data_file(file_name), [&](const xml_element& element) {
        if (element.depth() == 1 && element.is("cast"))
            file.stations.push_back({element.attribute("name"), element.attribute("path")});
    });
    return file;
}

std::vector<list_info> tracks_of_station(const favorite_station& station) {
    std::vector<list_info> tracks;
    core::add_file(station.path.c_str(), tracks);
    return tracks;
}

// The pointers are taken once `tracks` is complete, since a growing vector would move its records,
// and they are good only until this function returns.
void run_station(const favorite_station& station, bool play) {
    std::vector<list_info> tracks = tracks_of_station(station);
    track_pointers pointers;
    for (list_info& track : tracks)
        pointers.push_back(&track);
    if (play)
        play_tracks(pointers);
    else
        add_tracks_to_playlist(pointers);
}

} // namespace

const std::vector<favorite_station>& built_in_stations() {
    // The broadcast of this program, as its own server sends it on this computer.
    static const std::vector<favorite_station> stations = {
        {L"내 컴퓨터의 방송", L"http://localhost:8000/stream"},
        {L"내 컴퓨터의 방송 (8001)", L"http://localhost:8001/stream"},
    };
    return stations;
}

std::vector<favorite_station> load_favorite_stations() {
    return read_station_file().stations;
}

std::wstring favorite_stations_file() {
    return library_data_file(file_name);
}

bool save_favorite_stations(const std::vector<favorite_station>& stations) {
    const std::wstring path = favorite_stations_file();
    // A broken file is moved away before a new one takes its place. If that fails, nothing is
    // written and the broken file stays where it is.
    if (read_station_file().state == xml_read_result::broken && !set_file_aside(path))
        return false;
    xml_writer out(path);
    out.begin("library");
    for (const favorite_station& station : stations)
        out.begin("cast").attribute("name", station.name).attribute("path", station.path).end();
    if (!out.commit())
        return false;
    // Set only after the commit, so a failed save does not make the menus read again.
    menu_reloads.fill(true);
    return true;
}

void play_station(const favorite_station& station) {
    run_station(station, true);
}

void add_station_to_playlist(const favorite_station& station) {
    run_station(station, false);
}

// A file that holds no station yet starts from the built-in ones, which the window would have shown.
bool add_favorite_station(const std::wstring& name, const std::wstring& address) {
    const favorite_station station{name, address};
    if (station.name.empty() || station.path.empty())
        return false;
    // The open window writes its own list when it closes, which would overwrite a station added
    // straight to the file.
    if (is_favorite_radio_window_open())
        return add_station_to_open_window(station);
    std::vector<favorite_station> stations = load_favorite_stations();
    if (stations.empty())
        stations = built_in_stations();
    if (std::ranges::any_of(stations, [&](const auto& kept) { return equal_ignoring_case(kept.name, station.name); }))
        return false;
    stations.push_back(station);
    return save_favorite_stations(stations);
}

// Clears the mark of this menu's mode only, so the other menu still learns of the same change.
bool favorite_radio_menu::needs_reading() {
    return std::exchange(menu_reloads[static_cast<int>(mode)], false);
}

// Captions and stations_ are filled in the same order, so one index serves both. A station "Jazz"
// becomes "즐겨찾기 방송 열기|Jazz" in the file menu.
std::vector<std::wstring> favorite_radio_menu::read_items() {
    stations_ = load_favorite_stations();
    if (stations_.empty())
        stations_ = built_in_stations();
    const wchar_t* submenu = mode == favorites_menu_mode::open ? L"즐겨찾기 방송 열기|" : L"즐겨찾기 방송 추가|";
    std::vector<std::wstring> captions;
    for (const favorite_station& station : stations_)
        captions.push_back(submenu + station.name);
    return captions;
}

std::vector<list_info> favorite_radio_menu::tracks_of(int index) {
    return tracks_of_station(stations_[index]);
}
