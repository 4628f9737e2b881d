/*
 * Runs a station window around one fetch cycle. `start_fetch` calls `prepare` on the UI thread,
 * the worker calls `fetch` and posts msg_fetched, and `finish_fetch` joins the worker, lets
 * `show_result` queue its rows and starts `fill_rows`, which posts to itself until the queue is
 * empty. Calls that run a message loop of their own go through `survives`, because the window may
 * close inside them, and after a false result no member may be touched. The commands on selected
 * stations read the address from column 0 and the name from column 1.
 */
#include "library/windows/radio_directory_window.h"

#include "common/core/core.h"
#include "common/core/thread.h"
#include "common/services/key_routing.h"
#include "common/ui/clipboard.h"
#include "common/ui/window.h"
#include "library/library_windows.h"
#include "library/radio/directory_request.h"
#include "library/windows/fetch_progress_dialog.h"
#include "library/windows/messages.h"
#include "library/windows/resource.h"

#include <chrono>

namespace {

constexpr UINT_PTR first_fetch_timer = 0;
// A directory may list ten thousand stations. They go into the list in slices of this long, so that the window takes
// its messages in between.
constexpr std::chrono::milliseconds fill_slice(50);

// TrackPopupMenu returns these as its result, so none may be 0, which stands for a dismissed menu.
enum station_command : int {
    play_command_id = 5000,
    add_command_id = 5001,
    copy_command_id = 5002,
    keep_command_id = 5003
};

} // namespace

class radio_directory_window::fetch_thread : public thread {
public:
    explicit fetch_thread(radio_directory_window& window) : window_(window), handle_(window.hwnd) {}
    // The wait belongs in this destructor, since `run` uses members of this class that would be
    // gone once the base destructor runs.
    ~fetch_thread() override { wait(); }

    int run() override {
        window_.fetch(window_.stop_);
        window_.fell_silent_ = last_directory_fetch_fell_silent();
        // Posted last, because the UI thread starts to join the worker and show the result on this
        // message.
        PostMessageW(handle_, msg_fetched, 0, 0);
        return 0;
    }

private:
    radio_directory_window& window_;
    HWND handle_;
};

// The caption pointer and the view of the columns are kept without copying the texts or the table,
// so both must outlive the window.
radio_directory_window::radio_directory_window(const GUID& scope, const wchar_t* caption,
                                               std::span<const station_column> columns)
    : library_window(IDD_RADIO_DIRECTORY, scope), caption_(caption), columns_(columns) {
    has_minimize_button = false;
    opens_beside_player = true;
}

// Defined here, where fetch_thread is complete, since the unique_ptr cannot delete an incomplete
// type.
radio_directory_window::~radio_directory_window() = default;

void radio_directory_window::play() {
    if (stations().get_selected_count() == 0)
        return set_text(IDC_RADIO_STATUS, L"재생할 방송을 목록에서 고르십시오");
    std::vector<list_info> tracks;
    if (fetch_selected(tracks) && !tracks.empty())
        survives([&] { play_tracks(pointers_to(tracks)); });
}

void radio_directory_window::add_to_playlist() {
    if (stations().get_selected_count() == 0)
        return set_text(IDC_RADIO_STATUS, L"재생 목록에 추가할 방송을 목록에서 고르십시오");
    if (std::vector<list_info> tracks; fetch_selected(tracks))
        add_tracks_to_playlist(pointers_to(tracks));
}

// A station's list address is fetched while the window takes its messages.
bool radio_directory_window::fetch_selected(std::vector<list_info>& tracks) {
    // The addresses are copied out of the list first, because its rows may change while messages
    // are taken.
    const std::vector<std::wstring> addresses = selected_addresses();
    return survives([&] { tracks = tracks_of_paths(addresses); });
}

bool radio_directory_window::pretranslate_message(MSG* message) {
    // A key binding may close the window, so the handle is copied beforehand and IsWindow is asked
    // about the copy.
    const HWND window = hwnd;
    if (!window || (message->hwnd != window && !IsChild(window, message->hwnd)))
        return false;
    if (run_key_bindings(*message, {window, key_scope}))
        return true;
    // If the window is gone, the message counts as handled and is not passed on to a dead dialog.
    return !IsWindow(window) || IsDialogMessageW(window, message);
}

list_ctrl& radio_directory_window::stations() const {
    return list(IDC_RADIO_STATIONS);
}

std::wstring radio_directory_window::search_text() const {
    return text(IDC_RADIO_SEARCH).substr(0, longest_search);
}

void radio_directory_window::show_outcome(bool reached) {
    // Counts the rows in the list and those still queued. With 30 rows queued and none inserted
    // this is 0 + 30 - 0 = 30, so a result that has not reached the list yet is not reported as
    // empty. `show_result` must therefore queue its rows before it calls this.
    const std::size_t rows = stations().get_item_count() + pending_rows_.size() - rows_filled_;
    set_text(IDC_RADIO_STATUS, !reached && fell_silent_ ? L"목록을 가져오지 못했습니다: 서버가 응답하지 않습니다"
                               : !reached  ? L"목록을 가져오지 못했습니다: 연결을 확인하십시오"
                               : rows == 0 ? L"찾은 방송이 없습니다"
                                           : L"");
}

// Copies the texts, so a caller may pass addresses of locals. At least one cell is needed, since
// `fill_rows` reads `front()`, and the cells must follow the order of the columns.
void radio_directory_window::add_row(std::initializer_list<const std::wstring*> cells) {
    std::vector<std::wstring>& row = pending_rows_.emplace_back();
    for (const std::wstring* cell : cells)
        row.push_back(*cell);
}

// True means that the window is still there, not that a fetch was begun: it is also returned when
// the thread could not be created. If `fetching_` is set without a worker, the rows are still
// being filled, and no dialog is opened for that.
bool radio_directory_window::start_fetch() {
    // A fetch whose progress was closed early still runs: its progress is shown again until it ends.
    if (fetching_)
        return !worker_ || survives([&] { fetch_progress_dialog(progress_, fetching_).run(hwnd); });
    stop_ = false;
    // Must come before the thread is created, as the worker reads what this writes.
    prepare();
    fetching_ = true;
    worker_ = std::make_unique<fetch_thread>(*this);
    if (!worker_->create()) {
        worker_.reset();
        fetching_ = false;
        return true;
    }
    return survives([&] { fetch_progress_dialog(progress_, fetching_).run(hwnd); });
}

std::vector<std::wstring> radio_directory_window::selected_addresses() const {
    std::vector<std::wstring> addresses;
    for (int row : stations().get_selected_items())
        addresses.push_back(stations().get_item_text(row, 0));
    return addresses;
}

void radio_directory_window::copy_address() {
    // The search starts before the first row, so with several stations selected the topmost one is
    // copied.
    const int row = stations().get_next_item(-1, LVNI_SELECTED);
    if (row < 0)
        return;
    if (const std::wstring address = stations().get_item_text(row, 0); !address.empty())
        copy_text_to_clipboard(hwnd, address);
}

void radio_directory_window::keep_as_favorites() {
    for (int row : stations().get_selected_items())
        add_favorite_station(stations().get_item_text(row, 1), stations().get_item_text(row, 0));
}

void radio_directory_window::finish_fetch() {
    if (!worker_)
        return;
    // Destroying the worker waits for `run` to return, so `show_result` reads members that no
    // other thread writes any more.
    worker_.reset();
    // Drawing stays off across all slices and is turned on again by the last one in `fill_rows`.
    SendMessageW(stations().hwnd, WM_SETREDRAW, FALSE, 0);
    show_result();
    fill_rows();
}

// The clock is checked before each row. If 2,000 of 10,000 rows fit into a slice, `rows_filled_`
// goes 2,000, 4,000 and so on, and the fifth call reaches the end and finishes. An empty queue
// finishes at once.
void radio_directory_window::fill_rows() {
    const auto slice_end = std::chrono::steady_clock::now() + fill_slice;
    list_ctrl& rows = stations();
    for (; rows_filled_ < pending_rows_.size() && std::chrono::steady_clock::now() < slice_end; ++rows_filled_) {
        const std::vector<std::wstring>& cells = pending_rows_[rows_filled_];
        const int row = rows.insert_item(rows.get_item_count(), cells.front().c_str());
        for (std::size_t index = 1; index < cells.size(); ++index)
            rows.set_item_text(row, static_cast<int>(index), cells[index].c_str());
    }
    if (rows_filled_ < pending_rows_.size()) {
        PostMessageW(hwnd, msg_fill_rows, 0, 0);
        return;
    }
    pending_rows_.clear();
    rows_filled_ = 0;
    // Cleared only now, because a fetch begun earlier would mix its rows with those still queued.
    fetching_ = false;
    SendMessageW(rows.hwnd, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(rows.hwnd, nullptr, TRUE);
    rows.place_scroll_bars();
    if (progress_)
        progress_->end();
}

void radio_directory_window::on_create() {
    set_title(caption_);
    list_ctrl& rows = attach_list(IDC_RADIO_STATIONS, IDC_RADIO_V_SCROLL, IDC_RADIO_H_SCROLL);
    // Mask and value are the same bit, so the other extended styles stay as they are.
    SendMessageW(rows.hwnd, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    int index = 0;
    for (const station_column& each : columns_)
        rows.insert_column(index++, each.title, each.format, each.width);
    set_up_selectors();
    // The timer lets `on_create` return before the first fetch opens its progress dialog.
    SetTimer(hwnd, first_fetch_timer, 100, nullptr);
}

void radio_directory_window::on_timer(UINT_PTR id) {
    if (id != first_fetch_timer)
        return;
    // A window timer repeats, so it is stopped before the fetch takes messages again.
    KillTimer(hwnd, id);
    if (start_fetch())
        after_first_fetch();
}

void radio_directory_window::on_destroy() {
    // Set before the worker is destroyed, since that waits for the fetch to end and the fetch is
    // told to give up through this flag.
    stop_ = true;
    worker_.reset();
    fetching_ = false;
    pending_rows_.clear();
    rows_filled_ = 0;
}

void radio_directory_window::show_menu() {
    if (stations().get_selected_count() == 0)
        return;
    const unique_menu popup(CreatePopupMenu());
    AppendMenuW(popup.get(), MF_STRING, play_command_id, L"재생");
    AppendMenuW(popup.get(), MF_STRING, add_command_id, L"재생 목록에 추가");
    AppendMenuW(popup.get(), MF_STRING, copy_command_id, L"URL 복사");
    AppendMenuW(popup.get(), MF_STRING, keep_command_id, L"즐겨 찾기에 추가");
    const POINT at = point_of(GetMessagePos());
    const HWND window = hwnd;
    int command = 0;
    // TPM_RETURNCMD hands the chosen id back as the result and TPM_NONOTIFY keeps the menu from
    // sending it as a command, so `on_command` does not see these ids. A dismissed menu gives 0,
    // which matches no case below.
    if (!survives([&] {
            command = TrackPopupMenu(popup.get(), TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, at.x, at.y, 0, window,
                                     nullptr);
        }))
        return;
    switch (command) {
    case play_command_id:
        play();
        break;
    case add_command_id:
        add_to_playlist();
        break;
    case copy_command_id:
        copy_address();
        break;
    case keep_command_id:
        keep_as_favorites();
        break;
    }
}

LRESULT radio_directory_window::on_notify(const NMHDR& notification) {
    if (notification.idFrom != IDC_RADIO_STATIONS)
        return 0;
    // A double click beside the rows leaves nothing selected and is ignored here, so that it does
    // not bring up the hint of `play`.
    if (notification.code == static_cast<UINT>(NM_RCLICK))
        show_menu();
    else if (notification.code == static_cast<UINT>(NM_DBLCLK) && stations().get_selected_count() > 0)
        play();
    return 0;
}

void radio_directory_window::on_command(int id, int code) {
    switch (id) {
    case IDC_RADIO_PLAY:
        play();
        break;
    case IDC_RADIO_ADD:
        add_to_playlist();
        break;
    case IDC_RADIO_FIND:
    case IDOK:
        find();
        break;
    case IDC_RADIO_REFRESH:
        refresh();
        break;
    case IDC_RADIO_GENRE:
    case IDC_RADIO_PAGE:
        // A combo box also notifies when it opens, closes or gets the focus; only a changed choice
        // may start a fetch.
        if (code == CBN_SELCHANGE)
            on_selector(id);
        break;
    }
}

LRESULT radio_directory_window::dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == msg_fetched) {
        finish_fetch();
        return TRUE;
    }
    if (message == msg_fill_rows) {
        fill_rows();
        return TRUE;
    }
    return library_window::dialog_proc(message, wparam, lparam);
}
