/*
 * Keeps the downloaded directory in entries_ and filters it for each search, so find downloads
 * only while loaded_ is false. A run goes through prepare, fetch and show_result, which pass their
 * data on in members.
 */
#include "library/windows/icecast_window.h"

#include <windows.h>

#include <commctrl.h>

#include <optional>

#include "common/ui/window.h"
#include "library/library_windows.h"
#include "library/windows/resource.h"

namespace {

// The order must match the fields given to add_row. The URL column has width 0 but still holds the
// address.
constexpr station_column icecast_columns[] = {
    {L"URL", 0},         {L"방송명", 260}, {L"현재 방송 중 트랙", 240}, {L"장르", 110}, {L"전송률", 70, LVCFMT_RIGHT},
    {L"방송 형태", 100},
};

} // namespace

icecast_window::icecast_window() : only_window(icecast_scope, L"Icecast", icecast_columns) {}

void icecast_window::find() {
    start_fetch();
}

// Forgetting the loaded state makes prepare ask for a new download.
void icecast_window::refresh() {
    loaded_ = false;
    start_fetch();
}

void icecast_window::set_up_selectors() {
    for (int id : {IDC_RADIO_GENRE_LABEL, IDC_RADIO_GENRE, IDC_RADIO_PAGE_LABEL, IDC_RADIO_PAGE})
        show(id, false);
}

void icecast_window::prepare() {
    download_ = !loaded_;
    search_ = search_text();
}

void icecast_window::fetch(const std::atomic<bool>& stop) {
    if (!download_)
        return;
    std::optional<std::vector<icecast_entry>> entries = fetch_icecast_directory(stop);
    // A failed download leaves an empty list and reached_ false; a skipped one leaves both as they
    // were.
    reached_ = entries.has_value();
    entries_ = std::move(entries).value_or(std::vector<icecast_entry>{});
}

void icecast_window::show_result() {
    // A directory that could not be had is asked for again next time.
    loaded_ = reached_;
    stations().delete_all_items();
    for (const icecast_entry& entry : entries_)
        if (icecast_entry_matches(entry, search_))
            add_row({&entry.listen_url, &entry.server_name, &entry.current_song, &entry.genre, &entry.bitrate,
                     &entry.server_type});
    show_outcome(reached_);
}

void open_icecast_window() {
    icecast_window::open_only([] { return new icecast_window; });
}
