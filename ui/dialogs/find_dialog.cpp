/*
 * Searches playlists for a keyword and runs commands on the hit that the user selects. find()
 * passes the keyword and the options to search_playlists() and gives the result to show_hits(),
 * which stores it and sets the row count; the list then asks for its texts through on_notify() and
 * supply_text(). The buttons and the keyed commands meet in run_on_selection(), which looks up the
 * playlist and the entry again just before the command runs. One static dialog object serves every
 * opening, so the chosen options outlive the window, while the hits are dropped with it.
 */
#include "ui/dialogs/find_dialog.h"

#include <algorithm>
#include <optional>

#include "common/core/core.h"
#include "common/core/product.h"
#include "common/ui/framed_dialog.h"
#include "common/ui/list_ctrl.h"
#include "common/ui/window.h"
#include "contracts/menu_manager.h"
#include "contracts/play_manager.h"
#include "contracts/view_source.h"
#include "ui/dialogs/playlist_search.h"
#include "ui/dialogs/resource.h"
#include "ui/stored_place.h"

namespace {

constexpr GUID find_set_id = make_guid("{52F33E20-BF86-4E9B-AF0F-2D1F1E249AA0}");
// Used twice, as the dialog's key_scope and in the constructor of the action set; both have to
// name the same scope.
constexpr GUID find_scope = make_guid("{CFC27BCF-1996-4171-9422-2F4C403EC848}");
constexpr const wchar_t* place_key = L"find_dialog";
constexpr int longest_keyword = 1024;

// on_create() sets the boxes from this table and chosen_options() reads them back through it, so
// an option added here works both ways. IDC_IN_ACTIVE_LIST is absent because it is the opposite of
// the first entry; on_create() sets it by itself.
constexpr std::pair<int, bool search_options::*> option_boxes[] = {
    {IDC_IN_ALL_LISTS, &search_options::in_all_playlists},
    {IDC_BY_PATH, &search_options::by_path},
    {IDC_BY_ARTIST, &search_options::by_artist},
    {IDC_BY_TITLE, &search_options::by_title},
    {IDC_BY_ALBUM, &search_options::by_album},
};

// Indexed by the list's subitem number, so the order has to match the insert_column() calls in
// on_create(). The third column has a width of 0: its text can be asked for but is not seen.
constexpr search_hits::column columns[] = {search_hits::column::display, search_hits::column::playlist_name,
                                           search_hits::column::playlist_id};

play_manager& player() {
    return *core::get_player(true);
}

using hit_command = void (*)(playlist& list, list_info& entry);

// The hit may lie in a playlist other than the playing one, so its list is made the playing one
// before the entry starts.
void play(playlist& list, list_info& entry) {
    player().stop(stop_reason::command);
    player().set_playing_playlist(list.get_id());
    player().play(entry);
}

// Does nothing when no playlist is active or when the hit is already in the active one, where
// adding it would only double the entry.
void add_to_active_playlist(playlist& list, list_info& entry) {
    if (playlist* active = player().get_active_playlist(); active && active != &list)
        active->add_entries({&entry});
}

void enqueue(playlist& list, list_info& entry) {
    player().queue_add({&entry}, &list);
}

// The hit's playlist is made active first, because the row found below is a position in that list
// and would mean another track in any other. Without a view of the main list the command ends
// after that switch.
void go_to(playlist& list, list_info& entry) {
    if (player().get_active_playlist() != &list)
        player().set_active_playlist(list.get_id());
    const auto view = find_component<view_source>([](view_source& candidate) { return candidate.is_main_list(); });
    if (!view)
        return;
    // The selected rows are collected before any is changed, so that the loop does not walk a
    // selection that it is altering. With rows 2 and 5 selected and the hit at row 9, rows 2 and 5
    // are cleared, then row 9 is scrolled into view and selected.
    std::vector<int> selected;
    view->get_selected_indices(selected);
    for (int row : selected)
        view->select(row, false);
    const int row = list.find_entry(entry.entry_id.c_str());
    view->ensure_visible(row);
    view->select(row, true);
}

constexpr std::pair<int, hit_command> hit_buttons[] = {
    {IDC_HIT_PLAY, play},
    {IDC_HIT_ADD, add_to_active_playlist},
    {IDC_HIT_ENQUEUE, enqueue},
    {IDC_HIT_GO_TO, go_to},
};

// The list is virtual: its rows are the indexes of `hits_`.
class find_dialog : public framed_dialog {
public:
    find_dialog() : framed_dialog(IDD_FIND) {
        has_minimize_button = snaps_to_windows = true;
        key_scope = &find_scope;
    }

    // A closed dialog also ends at the first test, since IsWindowEnabled() is false for a null
    // handle; the keyed action can therefore call this at any time.
    void find() {
        // The dialog is disabled while a search shows its progress, and may be destroyed meanwhile.
        if (!IsWindowEnabled(hwnd))
            return;
        const std::wstring keyword = text(IDC_KEYWORD);
        if (keyword.empty()) {
            show_hits({});
            tell(L"찾을 단어를 입력하십시오");
            return;
        }
        // The argument show_hits({}) is evaluated before the call, so the list is already empty
        // while the search runs, and the former hits are handed to the search. If the window was
        // destroyed meanwhile, hwnd is null and the result is dropped.
        search_hits found = search_playlists(hwnd, keyword, chosen_options(), show_hits({}));
        if (!hwnd)
            return;
        // Has to be read before the move below, after which `found` no longer tells whether there
        // were hits.
        const bool none = found.empty();
        show_hits(std::move(found));
        if (none)
            tell((L"찾는 단어가 들어 있는 트랙이 없습니다: " + keyword).c_str());
    }

    // The keys of these commands are ordinary typing in the keyword box.
    void run_by_key(hit_command command) {
        if (hwnd && GetFocus() != item(IDC_KEYWORD))
            run_on_selection(command);
    }

private:
    void on_create() override {
        list_ctrl& rows = attach_list(IDC_HITS, IDC_HITS_SCROLL);
        const int width = client_rect_of(rows.hwnd).right;
        // Subtracting the quarter, rather than taking three quarters, leaves no pixel over: at a
        // width of 401 the columns get 301 and 100.
        rows.insert_column(0, L"Display", LVCFMT_LEFT, width - width / 4);
        rows.insert_column(1, L"Playlist", LVCFMT_LEFT, width / 4);
        rows.insert_column(2, L"Key", LVCFMT_LEFT, 0);
        SendMessageW(item(IDC_KEYWORD), EM_LIMITTEXT, longest_keyword, 0);
        set_checked(IDC_IN_ACTIVE_LIST, !last_options_.in_all_playlists);
        for (auto [id, option] : option_boxes)
            set_checked(id, last_options_.*option);
        restore_place(hwnd, place_key);
    }

    // Runs while the controls still exist, as the options are read from the boxes and the place
    // from the window. The hits are let go here because the static dialog object would otherwise
    // hold them until the program ends.
    void on_destroy() override {
        last_options_ = chosen_options();
        store_place(hwnd, place_key);
        show_hits({});
    }

    void on_command(int id, int) override {
        // Keys run no actions in a text box, where Enter arrives as IDOK.
        if (id == IDC_FIND || (id == IDOK && GetFocus() == item(IDC_KEYWORD)))
            find();
        for (auto [button, command] : hit_buttons)
            if (id == button)
                run_on_selection(command);
    }

    LRESULT on_notify(const NMHDR& notification) override {
        if (notification.idFrom != IDC_HITS)
            return 0;
        if (notification.code == LVN_GETDISPINFOW)
            supply_text(reinterpret_cast<const NMLVDISPINFOW&>(notification).item);
        else if (notification.code == static_cast<UINT>(NM_RCLICK))
            show_context_menu();
        return 0;
    }

    search_options chosen_options() const {
        search_options options;
        for (auto [id, option] : option_boxes)
            options.*option = checked(id);
        return options;
    }

    // Returns the hits that were shown.
    search_hits show_hits(search_hits hits) {
        // The rows go before hits_ changes, so that the list has no row left that asks for a text
        // of the old hits. After the swap hits_ holds the new result, whose size becomes the row
        // count, and `hits` holds the old one.
        list(IDC_HITS).delete_all_items();
        std::swap(hits_, hits);
        ListView_SetItemCount(item(IDC_HITS), hits_.size());
        return hits;
    }

    // Requests outside the rows or the columns are left unanswered. The buffer's size counts the
    // terminator: with a cchTextMax of 260 at most 259 characters are copied, and a longer text is
    // cut there.
    void supply_text(const LVITEMW& cell) const {
        if (!(cell.mask & LVIF_TEXT) || cell.cchTextMax <= 0 || cell.iItem < 0 || cell.iItem >= std::ssize(hits_) ||
            cell.iSubItem < 0 || cell.iSubItem >= std::ssize(columns))
            return;
        const std::wstring_view text = hits_.text(cell.iItem, columns[cell.iSubItem]);
        const std::size_t length = std::min<std::size_t>(text.size(), cell.cchTextMax - 1);
        text.copy(cell.pszText, length);
        cell.pszText[length] = L'\0';
    }

    // Nothing too when the entry has left its playlist since the search.
    std::optional<std::size_t> selected_hit() const {
        const int row = list(IDC_HITS).get_next_item(-1, LVNI_SELECTED);
        return row >= 0 && hits_.find_entry(row) ? std::optional<std::size_t>(row) : std::nullopt;
    }

    // The selection is tested by itself first, because selected_hit() gives nothing both for no
    // selection and for an entry that has gone, and the user is told which it was. The pointers
    // are used at once and not kept, since a playlist can change later.
    void run_on_selection(hit_command command) const {
        if (list(IDC_HITS).get_next_item(-1, LVNI_SELECTED) < 0)
            tell(hits_.empty() ? L"먼저 찾을 단어를 입력하고 찾기를 누르십시오"
                               : L"먼저 찾은 트랙을 목록에서 선택하십시오");
        else if (const auto hit = selected_hit())
            command(*hits_.find_playlist(*hit), *hits_.find_entry(*hit));
        else
            tell(L"이 트랙은 찾은 뒤에 목록에서 빠졌습니다: 다시 찾아 보십시오");
    }

    void tell(const wchar_t* text) const { MessageBoxW(hwnd, text, product_name, MB_OK | MB_ICONINFORMATION); }

    // A right click on no hit, or on one whose entry has gone, opens no menu and shows no message.
    void show_context_menu() const {
        const auto hit = selected_hit();
        const auto menus = first_component<menu_manager>();
        if (!hit || !menus)
            return;
        menus->prepare_position(menu_position::playlist);
        const unique_menu popup(menus->create_hmenu());
        // GetMessagePos() gives the cursor's place at the time of the last message fetched, so the
        // menu opens where the click was even if the mouse has moved on.
        const POINT place = point_of(GetMessagePos());
        // With TPM_RETURNCMD the chosen id is returned rather than sent as WM_COMMAND, so it
        // cannot reach on_command() and be taken for one of the dialog's buttons. A menu that is
        // dismissed returns 0, which the test of `command` below filters out.
        const int command = TrackPopupMenu(popup.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, place.x,
                                           place.y, 0, hwnd, nullptr);

        // The playlist may have changed while the menu was open.
        if (list_info* entry = hits_.find_entry(*hit); entry && command > 0)
            menus->execute(command, {entry});
    }

    // Carried from one opening to the next in memory only; unlike the window's place, it is not
    // stored by on_destroy().
    search_options last_options_;
    search_hits hits_;
};

find_dialog the_dialog;

// The lambdas capture nothing, as they reach the dialog through its static object. The four
// commands on a hit go through run_by_key() and so do nothing while the keyword box has the focus;
// finding and closing are called directly.
constexpr action_item actions[] = {
    {L"찾기창 찾기\tEnter", [] { the_dialog.find(); }},
    {L"찾기창 재생큐에 추가", [] { the_dialog.run_by_key(enqueue); }},
    {L"찾기창 재생", [] { the_dialog.run_by_key(play); }},
    {L"찾기창 추가", [] { the_dialog.run_by_key(add_to_active_playlist); }},
    {L"찾기창 선택된 트랙으로 가기", [] { the_dialog.run_by_key(go_to); }},
    {L"찾기창 닫기", [] { the_dialog.close(); }},
};

} // namespace

void open_find_dialog(HWND owner) {
    the_dialog.open(owner);
}

find_dialog_actions::find_dialog_actions() : table_action_set(find_set_id, find_scope, actions) {}
