#include "library/windows/radio_directory_window.h"

#include <windows.h>

#include <commctrl.h>

#include <atomic>
#include <memory>
#include <span>

#include "common/core/core.h"
#include "common/core/thread.h"
#include "common/services/key_routing.h"
#include "common/ui/clipboard.h"
#include "common/ui/list_ctrl.h"
#include "common/ui/window.h"
#include "library/library_windows.h"
#include "library/radio/directory_request.h"
#include "library/radio/icecast_directory.h"
#include "library/radio/ranking_directory.h"
#include "library/radio/shoutcast_directory.h"
#include "library/windows/library_window.h"
#include "library/windows/resource.h"

namespace {

constexpr UINT msg_fetched = WM_APP + 0x140;
constexpr UINT_PTR first_fetch_timer = 0;
constexpr int longest_search = 259;

enum station_command : int {
    play_command_id = 5000,
    add_command_id = 5001,
    copy_command_id = 5002,
    keep_command_id = 5003
};

struct column {
    const wchar_t* title;
    int width;
    int format = LVCFMT_LEFT;
};

class radio_directory_window;

// Shown while a fetch runs; it closes when the fetch ends, or earlier when the user closes it.
class fetch_progress_dialog : public framed_dialog {
public:
    fetch_progress_dialog(fetch_progress_dialog*& shown, const bool& fetching)
        : framed_dialog(IDD_FETCH_PROGRESS), shown_(shown), fetching_(fetching) {}

    void end() { close(IDOK); }

private:
    void on_create() override {
        const RECT owner = screen_rect_of(GetWindow(hwnd, GW_OWNER)), own = screen_rect_of(hwnd);
        SetWindowPos(hwnd, nullptr, owner.left + (width_of(owner) - width_of(own)) / 2,
                     owner.top + (height_of(owner) - height_of(own)) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        shown_ = this;
        // A fetch that has ended before the dialog came up.
        if (!fetching_)
            close(IDOK);
    }

    void on_destroy() override { shown_ = nullptr; }

    fetch_progress_dialog*& shown_;
    const bool& fetching_;
};

// The window of one directory. What a fetch asks for is read from the controls before it starts, the worker keeps
// to the directory's own members, and its result is shown on the UI thread when it has ended: the worker never waits
// for the window, so closing the window during a fetch only waits until the download gives up.
class radio_directory_window : public library_window {
public:
    radio_directory_window(const GUID& scope, const wchar_t* caption)
        : library_window(IDD_RADIO_DIRECTORY, scope), caption_(caption) {
        has_minimize_button = false;
    }

    void play() {
        std::vector<list_info> tracks = tracks_of_paths(selected_addresses());
        if (!tracks.empty())
            survives([&] { play_tracks(pointers_to(tracks)); });
    }

    void add_to_playlist() {
        std::vector<list_info> tracks = tracks_of_paths(selected_addresses());
        add_tracks_to_playlist(pointers_to(tracks));
    }

    virtual void find() = 0;
    virtual void refresh() = 0;

    // Enter is bound to find: a press that ran it does not reach the dialog as IDOK as well.
    bool pretranslate_message(MSG* message) override {
        const HWND window = hwnd;
        if (!window || (message->hwnd != window && !IsChild(window, message->hwnd)))
            return false;
        if (run_key_bindings(*message, {window, key_scope}))
            return true;
        return !IsWindow(window) || IsDialogMessageW(window, message);
    }

protected:
    list_ctrl& stations() const { return list(IDC_RADIO_STATIONS); }

    // The UI thread reads the controls into the directory's members; the worker fetches into them; the UI thread
    // shows them.
    virtual void prepare() {}
    virtual void fetch(const std::atomic<bool>& stop) = 0;
    virtual void show_result() = 0;
    virtual void after_first_fetch() {}
    virtual std::span<const column> columns() const = 0;
    virtual void set_up_selectors() {}

    std::wstring search_text() const { return text(IDC_RADIO_SEARCH).substr(0, longest_search); }

    // Below the list, since an empty list alone does not tell a failed fetch from an empty answer.
    void show_outcome(bool reached) {
        const int rows = stations().get_item_count();
        set_text(IDC_RADIO_STATUS, !reached    ? L"목록을 가져오지 못했습니다: 연결을 확인하십시오"
                                   : rows == 0 ? L"찾은 방송이 없습니다"
                                               : L"");
    }

    void add_row(std::initializer_list<const std::wstring*> cells) {
        auto cell = cells.begin();
        const int row = stations().insert_item(stations().get_item_count(), (*cell)->c_str());
        for (int index = 1; ++cell != cells.end(); ++index)
            stations().set_item_text(row, index, (*cell)->c_str());
    }

    // Fetches while the progress dialog shows. False when the window closed meanwhile. A fetch is refused while
    // another runs, which the user may have left by closing its progress dialog.
    bool start_fetch() {
        if (fetching_)
            return true;
        stop_ = false;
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

private:
    class fetch_thread : public thread {
    public:
        explicit fetch_thread(radio_directory_window& window) : window_(window), handle_(window.hwnd) {}
        ~fetch_thread() override { wait(); }

        int run() override {
            window_.fetch(window_.stop_);
            PostMessageW(handle_, msg_fetched, 0, 0);
            return 0;
        }

    private:
        radio_directory_window& window_;
        HWND handle_;
    };

    std::vector<std::wstring> selected_addresses() const {
        std::vector<std::wstring> addresses;
        for (int row = stations().get_next_item(-1, LVNI_SELECTED); row >= 0;
             row = stations().get_next_item(row, LVNI_SELECTED))
            addresses.push_back(stations().get_item_text(row, 0));
        return addresses;
    }

    void copy_address() {
        const int row = stations().get_next_item(-1, LVNI_SELECTED);
        if (row < 0)
            return;
        if (const std::wstring address = stations().get_item_text(row, 0); !address.empty())
            copy_text_to_clipboard(hwnd, address);
    }

    void keep_as_favorites() {
        for (int row = stations().get_next_item(-1, LVNI_SELECTED); row >= 0;
             row = stations().get_next_item(row, LVNI_SELECTED))
            add_favorite_station(stations().get_item_text(row, 1), stations().get_item_text(row, 0));
    }

    void finish_fetch() {
        if (!fetching_)
            return;
        worker_.reset();
        fetching_ = false;
        SendMessageW(stations().hwnd, WM_SETREDRAW, FALSE, 0);
        show_result();
        SendMessageW(stations().hwnd, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(stations().hwnd, nullptr, TRUE);
        stations().place_scroll_bars();
        if (progress_)
            progress_->end();
    }

    void on_create() override {
        set_title(caption_);
        list_ctrl& rows = attach_list(IDC_RADIO_STATIONS, IDC_RADIO_V_SCROLL, IDC_RADIO_H_SCROLL);
        SendMessageW(rows.hwnd, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
        int index = 0;
        for (const column& each : columns())
            rows.insert_column(index++, each.title, each.format, each.width);
        set_up_selectors();
        SetTimer(hwnd, first_fetch_timer, 100, nullptr);
    }

    void on_timer(UINT_PTR id) override {
        if (id != first_fetch_timer)
            return;
        KillTimer(hwnd, id);
        if (start_fetch())
            after_first_fetch();
    }

    void on_destroy() override {
        stop_ = true;
        worker_.reset();
        fetching_ = false;
    }

    void show_menu() {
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
        if (!survives([&] {
                command = TrackPopupMenu(popup.get(), TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, at.x, at.y, 0,
                                         window, nullptr);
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

    LRESULT on_notify(const NMHDR& notification) override {
        if (notification.idFrom != IDC_RADIO_STATIONS)
            return 0;
        if (notification.code == static_cast<UINT>(NM_RCLICK))
            show_menu();
        else if (notification.code == static_cast<UINT>(NM_DBLCLK) && stations().get_selected_count() > 0)
            play();
        return 0;
    }

    void on_command(int id, int code) override {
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
            if (code == CBN_SELCHANGE)
                on_selector(id);
            break;
        }
    }

    virtual void on_selector(int /*id*/) {}

    LRESULT dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) override {
        if (message == msg_fetched) {
            finish_fetch();
            return TRUE;
        }
        return library_window::dialog_proc(message, wparam, lparam);
    }

    const wchar_t* caption_;
    std::unique_ptr<fetch_thread> worker_;
    std::atomic<bool> stop_ = false;
    bool fetching_ = false;
    fetch_progress_dialog* progress_ = nullptr;
};

// Downloads "yp.xml" once and filters it here.
class icecast_window : public single_library_window<icecast_window, radio_directory_window> {
public:
    icecast_window() : single_library_window(icecast_scope, L"Icecast") {}

    void find() override { start_fetch(); }

    void refresh() override {
        loaded_ = false;
        start_fetch();
    }

    static constexpr GUID icecast_scope = make_guid("{51C41EDA-8743-46DC-9739-8813B8017FB5}");

private:
    std::span<const column> columns() const override {
        static constexpr column table[] = {{L"URL", 0},
                                           {L"방송명", 260},
                                           {L"현재 방송 중 트랙", 240},
                                           {L"장르", 110},
                                           {L"전송률", 70, LVCFMT_RIGHT},
                                           {L"방송 형태", 100}};
        return table;
    }

    void set_up_selectors() override {
        for (int id : {IDC_RADIO_GENRE_LABEL, IDC_RADIO_GENRE, IDC_RADIO_PAGE_LABEL, IDC_RADIO_PAGE})
            show(id, false);
    }

    void prepare() override {
        download_ = !loaded_;
        search_ = search_text();
    }

    void fetch(const std::atomic<bool>& stop) override {
        if (!download_)
            return;
        std::optional<std::vector<icecast_entry>> entries = fetch_icecast_directory(stop);
        reached_ = entries.has_value();
        entries_ = std::move(entries).value_or(std::vector<icecast_entry>{});
    }

    void show_result() override {
        // A directory that could not be had is asked for again next time.
        loaded_ = reached_;
        stations().delete_all_items();
        for (const icecast_entry& entry : entries_)
            if (icecast_entry_matches(entry, search_))
                add_row({&entry.listen_url, &entry.server_name, &entry.current_song, &entry.genre, &entry.bitrate,
                         &entry.server_type});
        show_outcome(reached_);
    }

    bool loaded_ = false;
    bool reached_ = false;
    bool download_ = false;
    std::wstring search_;
    std::vector<icecast_entry> entries_;
};

// Asks the server for each list; the genres once per window.
class shoutcast_window : public single_library_window<shoutcast_window, radio_directory_window> {
public:
    shoutcast_window() : single_library_window(shoutcast_scope, L"Shoutcast") {}

    void find() override {
        search_mode_ = true;
        start_fetch();
    }

    void refresh() override { start_fetch(); }

    static constexpr GUID shoutcast_scope = make_guid("{1D6E0A4F-77D7-4830-B381-61EBE26376D2}");

private:
    std::span<const column> columns() const override {
        static constexpr column table[] = {{L"URL", 0},
                                           {L"방송명", 240},
                                           {L"현재 방송 중 트랙", 230},
                                           {L"장르", 80},
                                           {L"전송률", 50, LVCFMT_RIGHT},
                                           {L"방송 형태", 60, LVCFMT_CENTER},
                                           {L"청취자 수", 70, LVCFMT_RIGHT}};
        return table;
    }

    void set_up_selectors() override {
        show(IDC_RADIO_PAGE_LABEL, false);
        show(IDC_RADIO_PAGE, false);
    }

    void prepare() override {
        read_genres_ = !loaded_;
        genre_.clear();
        search_.clear();
        if (search_mode_)
            search_ = search_text();
        else
            genre_ = selected_text(IDC_RADIO_GENRE).substr(0, longest_search);
    }

    void fetch(const std::atomic<bool>& stop) override {
        if (read_genres_)
            genres_ = fetch_shoutcast_genres(stop);
        std::optional<std::vector<shoutcast_station>> stations = fetch_shoutcast_stations(genre_, search_, stop);
        reached_ = stations.has_value();
        result_ = std::move(stations).value_or(std::vector<shoutcast_station>{});
    }

    void show_result() override {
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

    void after_first_fetch() override {
        loaded_ = true;
        if (choice_count(IDC_RADIO_GENRE) > 0)
            select(IDC_RADIO_GENRE, 0);
    }

    void on_selector(int id) override {
        if (id != IDC_RADIO_GENRE)
            return;
        search_mode_ = false;
        PostMessageW(hwnd, WM_COMMAND, IDC_RADIO_REFRESH, 0);
    }

    bool loaded_ = false;
    bool reached_ = false;
    bool search_mode_ = false;
    bool read_genres_ = false;
    std::wstring genre_, search_;
    std::vector<std::wstring> genres_;
    std::vector<shoutcast_station> result_;
};

// The ranking site's pages, one at a time.
class ranking_window : public single_library_window<ranking_window, radio_directory_window> {
public:
    ranking_window() : single_library_window(ranking_scope, L"국내 방송 목록") {}

    void find() override {
        search_mode_ = true;
        page_ = 0;
        start_fetch();
    }

    void refresh() override { start_fetch(); }

    static constexpr GUID ranking_scope = make_guid("{0CD03C07-3093-4970-9B40-5175A1B180C7}");

private:
    std::span<const column> columns() const override {
        static constexpr column table[] = {{L"URL", 0}, {L"방송명", 600}, {L"청취자 수", 100, LVCFMT_RIGHT}};
        return table;
    }

    void set_up_selectors() override {
        for (const ranking_genre& genre : ranking_genres)
            add_choice(IDC_RADIO_GENRE, genre.name);
    }

    void prepare() override {
        search_.clear();
        genre_code_.clear();
        if (search_mode_) {
            search_ = search_text();
            if (search_.empty())
                search_mode_ = false;
        }
        if (!search_mode_)
            if (const int genre = selection(IDC_RADIO_GENRE); genre >= 0 && genre < std::ssize(ranking_genres))
                genre_code_ = ranking_genres[genre].code;
        address_ = ranking_page_address(search_, genre_code_, page_);
        search_layout_ = search_mode_;
    }

    void fetch(const std::atomic<bool>& stop) override {
        result_ = {};
        reached_ = fetch_ranking_page(address_, search_layout_, result_, stop);
    }

    void show_result() override {
        clear_choices(IDC_RADIO_PAGE);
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
            set_text(IDC_RADIO_STATUS, L"목록 주소가 없습니다: 옵션 > Library에서 입력하십시오");
    }

    void after_first_fetch() override {
        if (selection(IDC_RADIO_GENRE) < 0)
            select(IDC_RADIO_GENRE, 0);
    }

    void on_selector(int id) override {
        if (id == IDC_RADIO_GENRE) {
            search_mode_ = false;
            page_ = 0;
            PostMessageW(hwnd, WM_COMMAND, IDC_RADIO_REFRESH, 0);
        } else if (const int page = selection(IDC_RADIO_PAGE); page >= 0) {
            page_ = page;
            PostMessageW(hwnd, WM_COMMAND, IDC_RADIO_REFRESH, 0);
        }
    }

    bool reached_ = false;
    bool search_mode_ = false;
    bool search_layout_ = false;
    int page_ = 0;
    std::wstring search_, genre_code_, address_;
    ranking_page result_;
};

constexpr action_item icecast_items[] = {
    {L"아이스캐스트 목록 찾기\tEnter", icecast_window::run_if_open<&icecast_window::find>},
    {L"아이스캐스트 목록 재생", icecast_window::run_if_open<&icecast_window::play>},
    {L"아이스캐스트 목록 추가", icecast_window::run_if_open<&icecast_window::add_to_playlist>},
    {L"아이스캐스트 목록 새로고침", icecast_window::run_if_open<&icecast_window::refresh>},
    {L"아이스캐스트 목록 닫기", icecast_window::close_if_open},
};

constexpr action_item shoutcast_items[] = {
    {L"샤우트캐스트 목록 찾기\tEnter", shoutcast_window::run_if_open<&shoutcast_window::find>},
    {L"샤우트캐스트 목록 재생", shoutcast_window::run_if_open<&shoutcast_window::play>},
    {L"샤우트캐스트 목록 추가", shoutcast_window::run_if_open<&shoutcast_window::add_to_playlist>},
    {L"샤우트캐스트 목록 새로고침", shoutcast_window::run_if_open<&shoutcast_window::refresh>},
    {L"샤우트캐스트 목록 닫기", shoutcast_window::close_if_open},
};

constexpr action_item ranking_items[] = {
    {L"국내방송 목록 찾기\tEnter", ranking_window::run_if_open<&ranking_window::find>},
    {L"국내방송 목록 재생", ranking_window::run_if_open<&ranking_window::play>},
    {L"국내방송 목록 추가", ranking_window::run_if_open<&ranking_window::add_to_playlist>},
    {L"국내방송 목록 새로고침", ranking_window::run_if_open<&ranking_window::refresh>},
    {L"국내방송 목록 닫기", ranking_window::close_if_open},
};

} // namespace

void open_icecast_window() {
    icecast_window::open_one();
}

void open_shoutcast_window() {
    shoutcast_window::open_one();
}

void open_radio_ranking_window() {
    ranking_window::open_one();
}

icecast_directory_actions::icecast_directory_actions()
    : table_action_set(make_guid("{5EEA290D-BD24-4360-9D06-22ED3480027C}"), icecast_window::icecast_scope,
                       icecast_items) {}

shoutcast_directory_actions::shoutcast_directory_actions()
    : table_action_set(make_guid("{C3503F46-9215-4D8F-8BF0-DAA4FA901D18}"), shoutcast_window::shoutcast_scope,
                       shoutcast_items) {}

ranking_directory_actions::ranking_directory_actions()
    : table_action_set(make_guid("{B8D89790-CFB1-47D9-9AFF-655C48DC0F38}"), ranking_window::ranking_scope,
                       ranking_items) {}
