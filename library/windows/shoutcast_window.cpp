/*
 * Carries one listing of the SHOUTcast directory through its steps: prepare copies the chosen
 * genre or the search text into members, fetch works from those members alone and stores the
 * stations, and show_result fills the list from them. search_mode_ decides between text and genre:
 * find sets it, choosing a genre clears it, and refresh leaves it, so a refresh after find
 * searches again.
 */
#include "library/windows/shoutcast_window.h"

#include <windows.h>

#include <commctrl.h>

#include <optional>

#include "common/ui/window.h"
#include "library/library_windows.h"
#include "library/windows/resource.h"

namespace {

// show_result passes the fields of a station to add_row in this order, so a column moved here must
// move there too.
constexpr station_column shoutcast_columns[] = {
    {L"URL", 0},
    {L"방송명", 240},
    {L"현재 방송 중 트랙", 230},
    {L"장르", 80},
    {L"전송률", 50, LVCFMT_RIGHT},
    {L"방송 형태", 60, LVCFMT_CENTER},
    {L"청취자 수", 70, LVCFMT_RIGHT},
};

} // namespace

shoutcast_window::shoutcast_window() : only_window(shoutcast_scope, L"Shoutcast", shoutcast_columns) {}

void shoutcast_window::find() {
    search_mode_ = true;
    start_fetch();
}

void shoutcast_window::refresh() {
    start_fetch();
}

void shoutcast_window::set_up_selectors() {
    show(IDC_RADIO_PAGE_LABEL, false);
    show(IDC_RADIO_PAGE, false);
}

void shoutcast_window::prepare() {
    read_genres_ = !loaded_;
    genre_.clear();
    search_.clear();
    if (search_mode_)
        search_ = search_text();
    else
        genre_ = selected_text(IDC_RADIO_GENRE).substr(0, longest_search);
}

void shoutcast_window::fetch(const std::atomic<bool>& stop) {
    if (read_genres_)
        genres_ = fetch_shoutcast_genres(stop);
    std::optional<std::vector<shoutcast_station>> stations = fetch_shoutcast_stations(genre_, search_, stop);
    // No value counts as not reached; an empty list of stations still counts as reached.
    reached_ = stations.has_value();
    result_ = std::move(stations).value_or(std::vector<shoutcast_station>{});
}

void shoutcast_window::show_result() {
    if (read_genres_) {
        clear_choices(IDC_RADIO_GENRE);
        if (!genres_.empty()) {
            add_choice(IDC_RADIO_GENRE, shoutcast_top_list);
            for (const std::wstring& genre : genres_)
                add_choice(IDC_RADIO_GENRE, genre);
        }
        read_genres_ = false;
    }
    stations().delete_all_items();
    for (const shoutcast_station& station : result_)
        add_row({&station.address, &station.name, &station.current_track, &station.genre, &station.bitrate,
                 &station.type, &station.listeners});
    show_outcome(reached_);
}

void shoutcast_window::after_first_fetch() {
    loaded_ = true;
    // Entry 0 is the top list, which show_result puts ahead of the genres; with no genres read
    // there is nothing to select.
    if (choice_count(IDC_RADIO_GENRE) > 0)
        select(IDC_RADIO_GENRE, 0);
}

void shoutcast_window::on_selector(int id) {
    if (id != IDC_RADIO_GENRE)
        return;
    search_mode_ = false;
    PostMessageW(hwnd, WM_COMMAND, IDC_RADIO_REFRESH, 0);
}

void open_shoutcast_window() {
    shoutcast_window::open_only([] { return new shoutcast_window; });
}
