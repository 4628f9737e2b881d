/*
 * Ties the rows of the playlist menus to operations of the playlist window. Each table pairs a
 * label with a handler and a command id, and the functions at the end wrap a table with a group
 * name and a menu position for the menu service. The handlers are compile-time constants built by
 * `on_list`, so the tables are constant data and nothing here keeps state. The order of rows in a
 * table is the order of the menu, and a label's part before `|` names the submenu that its row
 * belongs to.
 */
#include "common/services/menu_commands.h"
#include "ui/main_window/main_commands.h"
#include "ui/main_window/on_window.h"
#include "ui/main_window/standard_menus.h"
#include "ui/playlist/playlist_window.h"

namespace {

// Fixes the window type, so that a row names just the member function and any constant arguments.
// The arguments are template parameters, hence each combination is a constant of its own and can
// stand in a constexpr table.
template <auto Operation, auto... Arguments>
constexpr auto on_list = on_window<playlist_window, Operation, Arguments...>;

// One operation serves both cases: false deletes the selected rows, true the whole list. This
// handler stands in two tables under different command ids, so a change here reaches both menus.
constexpr auto delete_selection = on_list<&playlist_window::delete_entries, false>;
constexpr auto delete_all = on_list<&playlist_window::delete_entries, true>;
// The key is a template argument, which saves a separate handler function for each sort order.
template <sort_key Key>
constexpr auto sort_selection = on_list<&playlist_window::sort_selection_command, Key>;
template <sort_key Key>
constexpr auto sort_all = on_list<&playlist_window::sort_command, Key>;

// Inverts `can_paste`, because the paste row takes the condition under which it has nothing to do.
// The call is static and needs no playlist window.
bool has_nothing_to_paste() {
    return !playlist_window::can_paste();
}

// The top part of the selection menu. It ends without a separator, so the rows of `sort_items`
// follow directly and the two sort submenus stand together. The file information row is the one
// command here that does not go through `on_list`.
constexpr menu_item edit_items[] = {
    {L"재생\tEnter", on_list<&playlist_window::play_entries>, menu_commands::playlist_play},
    {L"삭제\tDelete", delete_selection, menu_commands::playlist_delete},
    {L"파일 정보\tAlt+3", show_selected_file_info, menu_commands::playlist_file_info},
    menu_separator,
    {L"잘라내기\tCtrl+X", on_list<&playlist_window::cut_entries>, menu_commands::playlist_cut},
    {L"복사\tCtrl+C", on_list<&playlist_window::copy_entries>, menu_commands::playlist_copy},
    {L"붙여넣기\tCtrl+V", on_list<&playlist_window::paste_entries>, menu_commands::playlist_paste, nullptr,
     has_nothing_to_paste},
    menu_separator,
    {L"전체 선택\tCtrl+A", on_list<&playlist_window::select_all>, menu_commands::playlist_select_all},
    menu_separator,
    {L"찾기\tCtrl+F", on_list<&playlist_window::find_command>, menu_commands::playlist_find},
    {L"재생중인 트랙으로 가기", on_list<&playlist_window::go_to_playing_command>,
     menu_commands::playlist_go_to_playing},
    {L"선택 영역 정렬|파일명", sort_selection<sort_key::path>, menu_commands::playlist_sort_selection_by_path},
    {L"선택 영역 정렬|아티스트", sort_selection<sort_key::artist>, menu_commands::playlist_sort_selection_by_artist},
    {L"선택 영역 정렬|타이틀", sort_selection<sort_key::title>, menu_commands::playlist_sort_selection_by_title},
    {L"선택 영역 정렬|앨범", sort_selection<sort_key::album>, menu_commands::playlist_sort_selection_by_album},
    {L"선택 영역 정렬|장르", sort_selection<sort_key::genre>, menu_commands::playlist_sort_selection_by_genre},
    {L"선택 영역 정렬|디스플레이", sort_selection<sort_key::display>,
     menu_commands::playlist_sort_selection_by_display},
    {L"선택 영역 정렬|사용자 정의", sort_selection<sort_key::format>, menu_commands::playlist_sort_selection_by_format},
    {L"선택 영역 정렬|-", {}, menu_commands::separator},
    {L"선택 영역 정렬|무작위", sort_selection<sort_key::shuffle>, menu_commands::playlist_shuffle_selection},
    {L"선택 영역 정렬|반대로", sort_selection<sort_key::reverse>, menu_commands::playlist_reverse_selection},
};

// Repeats the keys of the selection's sort submenu in the same order, but for the whole list; a
// new key needs a row in both tables. The separator carries the submenu's prefix, since the plain
// `menu_separator` would land outside the submenu. Shuffling and reversing are sort keys too, and
// so need no operations of their own.
constexpr menu_item sort_items[] = {
    {L"정렬|파일명", sort_all<sort_key::path>, menu_commands::playlist_sort_by_path},
    {L"정렬|아티스트", sort_all<sort_key::artist>, menu_commands::playlist_sort_by_artist},
    {L"정렬|타이틀", sort_all<sort_key::title>, menu_commands::playlist_sort_by_title},
    {L"정렬|앨범", sort_all<sort_key::album>, menu_commands::playlist_sort_by_album},
    {L"정렬|장르", sort_all<sort_key::genre>, menu_commands::playlist_sort_by_genre},
    {L"정렬|디스플레이", sort_all<sort_key::display>, menu_commands::playlist_sort_by_display},
    {L"정렬|사용자 정의", sort_all<sort_key::format>, menu_commands::playlist_sort_by_format},
    {L"정렬|-", {}, menu_commands::separator},
    {L"정렬|무작위", sort_all<sort_key::shuffle>, menu_commands::playlist_shuffle},
    {L"정렬|반대로", sort_all<sort_key::reverse>, menu_commands::playlist_reverse},
};

// Opens with a separator, because neither table above it in the same menu ends with one.
constexpr menu_item tool_items[] = {
    menu_separator,
    {L"탐색기 열기", on_list<&playlist_window::explore_command>, menu_commands::playlist_explore},
    {L"재생 타이틀 복사", on_list<&playlist_window::copy_titles_command>, menu_commands::playlist_copy_titles},
    {L"재생 큐|추가\tQ", on_list<&playlist_window::enqueue_command>, menu_commands::playlist_enqueue},
    {L"재생 큐|편집\tCtrl+Q", on_list<&playlist_window::edit_queue_command>, menu_commands::playlist_edit_queue},
    {L"재생 큐|지우기\tShift+Q", on_list<&playlist_window::clear_queue_command>, menu_commands::playlist_clear_queue},
};

// The closing separator divides these rows from whatever follows at the same menu position.
constexpr menu_item add_items[] = {
    {L"파일 추가\tL", on_list<&playlist_window::add_files_command>, menu_commands::playlist_add_files},
    {L"폴더 추가\tShift+L", on_list<&playlist_window::add_folder_command>, menu_commands::playlist_add_folder},
    {L"URL 추가\tCtrl+L", on_list<&playlist_window::add_url_command>, menu_commands::playlist_add_url},
    {L"목록 추가\tCtrl+O", on_list<&playlist_window::add_playlist_file_command>, menu_commands::playlist_add_list},
    menu_separator,
};

// The second row deletes the complement of the selection: with rows 2 and 3 of five selected, rows
// 1, 4 and 5 go. The last two rows choose their entries by a test instead of the selection.
constexpr menu_item del_items[] = {
    {L"선택곡 삭제\tShift+Alt+Delete", delete_selection, menu_commands::playlist_delete_selection},
    {L"선택곡 제외한 항목 삭제\tCtrl+Delete", on_list<&playlist_window::crop_command>, menu_commands::playlist_crop},
    {L"모두 삭제\tCtrl+Shift+Delete", delete_all, menu_commands::playlist_delete_all},
    menu_separator,
    {L"중복 항목 삭제\tShift+Delete", on_list<&playlist_window::remove_duplicates_command>,
     menu_commands::playlist_remove_duplicates},
    {L"파일이 존재하지 않은 항목 삭제\tAlt+Delete", on_list<&playlist_window::remove_missing_command>,
     menu_commands::playlist_remove_missing},
};

// These commands act on a playlist as a whole, not on its rows, so none of them depends on a
// selection.
constexpr menu_item operation_items[] = {
    {L"재생 목록 새로 만들기", on_list<&playlist_window::new_playlist_command>, menu_commands::playlist_new},
    {L"현재 목록 이름 바꾸기", on_list<&playlist_window::rename_playlist_command>, menu_commands::playlist_rename},
    {L"현재 목록 삭제", on_list<&playlist_window::delete_playlist_command>, menu_commands::playlist_delete_list},
    {L"현재 목록 저장", on_list<&playlist_window::save_playlist_command>, menu_commands::playlist_save},
    menu_separator,
    {L"목록창 전환\tTab", on_list<&playlist_window::next_playlist_command>, menu_commands::playlist_next_list},
    {L"현재 목록창 앞으로 이동", on_list<&playlist_window::move_playlist_forward_command>,
     menu_commands::playlist_move_forward},
    {L"현재 목록창 뒤로 이동", on_list<&playlist_window::move_playlist_backward_command>,
     menu_commands::playlist_move_backward},
    menu_separator,
};

} // namespace

// The table has static storage, so the group may go on referring to its rows after this function
// returns.
table_menu_group standard_playlist_edit_menu() {
    return {L"Standard Playlist1", menu_position::playlist, edit_items};
}

// Shares its menu position with the edit and tool groups; the digit in the name keeps the three
// apart and follows their order.
table_menu_group standard_playlist_sort_menu() {
    return {L"Standard Playlist2", menu_position::playlist, sort_items};
}

table_menu_group standard_playlist_tool_menu() {
    return {L"Standard Playlist3", menu_position::playlist, tool_items};
}

// Has a menu position of its own, so its rows do not mix with those of the selection menu.
table_menu_group standard_playlist_add_menu() {
    return {L"Standard Playlist Add", menu_position::playlist_add, add_items};
}

table_menu_group standard_playlist_del_menu() {
    return {L"Standard Playlist Del", menu_position::playlist_del, del_items};
}

table_menu_group standard_playlist_operation_menu() {
    return {L"Standard Playlist Operation", menu_position::playlist_operation, operation_items};
}
