/*
 * Fits a directory that answers in pages into the shared fetch cycle. `prepare` turns the search
 * text or the genre, together with `page_`, into an address; the worker loads it into `result_`;
 * `show_result` rebuilds the page box and queues the rows. `find` and the selectors set
 * `search_mode_` and `page_` for the next fetch.
 */
#include "library/windows/ranking_window.h"

#include <windows.h>

#include <commctrl.h>

#include "common/ui/window.h"
#include "library/library_windows.h"
#include "library/radio/directory_request.h"
#include "library/windows/resource.h"

namespace {

// The address column has width 0: it is out of sight, but the shared window reads the selected
// address back from it.
constexpr station_column ranking_columns[] = {
    {L"URL", 0},
    {L"방송명", 600},
    {L"청취자 수", 100, LVCFMT_RIGHT},
};

} // namespace

ranking_window::ranking_window() : only_window(ranking_scope, L"국내 방송 목록", ranking_columns) {}

void ranking_window::find() {
    search_mode_ = true;
    page_ = 0;
    start_fetch();
}

void ranking_window::refresh() {
    start_fetch();
}

void ranking_window::set_up_selectors() {
    for (const ranking_genre& genre : ranking_genres)
        add_choice(IDC_RADIO_GENRE, genre.name);
}

void ranking_window::prepare() {
    search_.clear();
    genre_code_.clear();
    if (search_mode_) {
        search_ = search_text();
        // An empty search text falls back to the chosen genre, and later refreshes stay with the
        // genre too.
        if (search_.empty())
            search_mode_ = false;
    }
    if (!search_mode_)
        if (const int genre = selection(IDC_RADIO_GENRE); genre >= 0 && genre < std::ssize(ranking_genres))
            genre_code_ = ranking_genres[genre].code;
    address_ = ranking_page_address(search_, genre_code_, page_);
    // The worker gets its own copy, since a selector may change `search_mode_` while the fetch
    // runs.
    search_layout_ = search_mode_;
}

void ranking_window::fetch(const std::atomic<bool>& stop) {
    result_ = {};
    reached_ = fetch_ranking_page(address_, search_layout_, result_, stop);
}

void ranking_window::show_result() {
    clear_choices(IDC_RADIO_PAGE);
    // Pages are shown from 1 but kept from 0: a `page_` of 2 selects the entry that reads "3".
    for (int page = 1; page <= result_.page_count; ++page)
        add_choice(IDC_RADIO_PAGE, std::to_wstring(page));
    if (page_ < result_.page_count)
        select(IDC_RADIO_PAGE, page_);
    stations().delete_all_items();
    for (const ranking_entry& entry : result_.entries) {
        const std::wstring listeners = std::to_wstring(entry.listeners);
        add_row({&entry.address, &entry.name, &listeners});
    }
    show_outcome(reached_);
    if (!reached_ && ranking_site_address().empty())
        set_text(IDC_RADIO_STATUS, L"목록 주소가 없습니다: 옵션 > 라이브러리에서 입력하십시오");
}

void ranking_window::after_first_fetch() {
    if (selection(IDC_RADIO_GENRE) < 0)
        select(IDC_RADIO_GENRE, 0);
}

void ranking_window::on_selector(int id) {
    if (id == IDC_RADIO_GENRE) {
        search_mode_ = false;
        page_ = 0;
        // Posted, so that the notification of the box returns before the fetch opens its dialog.
        PostMessageW(hwnd, WM_COMMAND, IDC_RADIO_REFRESH, 0);
    } else if (const int page = selection(IDC_RADIO_PAGE); page >= 0) {
        page_ = page;
        PostMessageW(hwnd, WM_COMMAND, IDC_RADIO_REFRESH, 0);
    }
}

void open_radio_ranking_window() {
    ranking_window::open_only([] { return new ranking_window; });
}
