/*
 * Holds the menu tables of the mini player and passes the program's and the player's events on to
 * its window. Nothing here keeps a pointer to that window: each menu function and each event
 * handler asks for the open one at the moment it is called, and does nothing when there is none.
 * The tables stay private to this file, and the spans at its end are how the rest of the program
 * reads them.
 */
#include "ui/mini_player/mini_player_components.h"
#include "common/services/menu_commands.h"

#include "ui/mini_player/mini_player_window.h"

namespace {

using window = mini_player_window;

// The member function and its arguments are template parameters, so each instance is a plain
// function without captures, which a constexpr table can hold. run<&window::sort_command,
// sort_key::path> calls sort_command(sort_key::path) on the open window.
template <auto Command, auto... Arguments>
void run() {
    if (window* open = window::instance())
        (open->*Command)(Arguments...);
}

// The selection comes from the caller and goes before the fixed arguments:
// run_on<&window::delete_entries, false> calls delete_entries(entries, false).
template <auto Command, auto... Arguments>
void run_on(const window::selection& entries) {
    if (window* open = window::instance())
        (open->*Command)(entries, Arguments...);
}

template <sort_key Key>
constexpr auto sort_selection = run<&window::sort_selection_command, Key>;

template <sort_key Key>
constexpr auto sort_list = run<&window::sort_command, Key>;

// A key named after the tab is caption text only; this table binds nothing to it, so a changed key
// must be changed here too.
constexpr menu_item row_items[] = {
    {L"재생\tEnter", run_on<&window::play_entries>, menu_commands::mini_play},
    {L"삭제\tDelete", run_on<&window::delete_entries, false>, menu_commands::mini_delete},
    {L"-", {}, menu_commands::separator},
    {L"잘라내기\tCtrl+X", run_on<&window::cut_entries>, menu_commands::mini_cut},
    {L"복사\tCtrl+C", run_on<&window::copy_entries>, menu_commands::mini_copy},
    {.caption = L"붙여넣기\tCtrl+V",
     .run = run<&window::paste_entries>,
     .command = menu_commands::mini_paste,
     .disabled = [] { return !window::can_paste(); }},
    {L"-", {}, menu_commands::separator},
    {L"전체 선택\tCtrl+A", run<&window::select_all>, menu_commands::mini_select_all},
    {L"-", {}, menu_commands::separator},
    {L"재생중인 트랙으로 가기", run<&window::go_to_playing_command>, menu_commands::mini_go_to_playing},
    {L"선택 영역 정렬|파일명", sort_selection<sort_key::path>, menu_commands::mini_sort_selection_by_path},
    {L"선택 영역 정렬|아티스트", sort_selection<sort_key::artist>, menu_commands::mini_sort_selection_by_artist},
    {L"선택 영역 정렬|타이틀", sort_selection<sort_key::title>, menu_commands::mini_sort_selection_by_title},
    {L"선택 영역 정렬|앨범", sort_selection<sort_key::album>, menu_commands::mini_sort_selection_by_album},
    {L"선택 영역 정렬|장르", sort_selection<sort_key::genre>, menu_commands::mini_sort_selection_by_genre},
    {L"선택 영역 정렬|디스플레이", sort_selection<sort_key::display>, menu_commands::mini_sort_selection_by_display},
    {L"선택 영역 정렬|사용자 정의", sort_selection<sort_key::format>, menu_commands::mini_sort_selection_by_format},
    {L"선택 영역 정렬|-", {}, menu_commands::separator},
    {L"선택 영역 정렬|무작위", sort_selection<sort_key::shuffle>, menu_commands::mini_shuffle_selection},
    {L"선택 영역 정렬|반대로", sort_selection<sort_key::reverse>, menu_commands::mini_reverse_selection},
};

// The captions match those of the selection's sorting, but these run sort_command instead of
// sort_selection_command and have command numbers of their own.
constexpr menu_item sort_items[] = {
    {L"정렬|파일명", sort_list<sort_key::path>, menu_commands::mini_sort_by_path},
    {L"정렬|아티스트", sort_list<sort_key::artist>, menu_commands::mini_sort_by_artist},
    {L"정렬|타이틀", sort_list<sort_key::title>, menu_commands::mini_sort_by_title},
    {L"정렬|앨범", sort_list<sort_key::album>, menu_commands::mini_sort_by_album},
    {L"정렬|장르", sort_list<sort_key::genre>, menu_commands::mini_sort_by_genre},
    {L"정렬|디스플레이", sort_list<sort_key::display>, menu_commands::mini_sort_by_display},
    {L"정렬|사용자 정의", sort_list<sort_key::format>, menu_commands::mini_sort_by_format},
    {L"정렬|-", {}, menu_commands::separator},
    {L"정렬|무작위", sort_list<sort_key::shuffle>, menu_commands::mini_shuffle},
    {L"정렬|반대로", sort_list<sort_key::reverse>, menu_commands::mini_reverse},
};

constexpr menu_item add_items[] = {
    {L"파일 추가\tL", run<&window::add_files_command>, menu_commands::mini_add_files},
    {L"폴더 추가\tShift+L", run<&window::add_folder_command>, menu_commands::mini_add_folder},
    {L"URL 추가\tCtrl+L", run<&window::add_url_command>, menu_commands::mini_add_url},
    {L"목록 추가\tCtrl+O", run<&window::add_playlist_file_command>, menu_commands::mini_add_list},
};

// The flag tells the two uses of delete_entries apart: false for the selected tracks, true for
// all. The first item makes the same call as the row menu's delete, under another command number.
constexpr menu_item delete_items[] = {
    {L"선택곡 삭제\tShift+Alt+Delete", run_on<&window::delete_entries, false>, menu_commands::mini_delete_selection},
    {L"선택곡 제외한 항목 삭제\tCtrl+Delete", run_on<&window::crop_command>, menu_commands::mini_crop},
    {L"모두 삭제\tCtrl+Shift+Delete", run_on<&window::delete_entries, true>, menu_commands::mini_delete_all},
    {L"-", {}, menu_commands::separator},
    {L"중복 항목 삭제\tShift+Delete", run<&window::remove_duplicates_command>, menu_commands::mini_remove_duplicates},
    {L"파일이 존재하지 않은 항목 삭제\tAlt+Delete", run<&window::remove_missing_command>,
     menu_commands::mini_remove_missing},
};

} // namespace

// A const object at namespace scope is local to its file unless declared extern first, as the
// included header does. constinit has the spans filled in at compile time, so initializers in
// other files can read them already.
constinit const std::span<const menu_item> mini_row_items = row_items, mini_sort_items = sort_items,
                                           mini_add_items = add_items, mini_delete_items = delete_items;

// Sent, not posted: when the user logs off, no message loop runs afterwards.
void mini_player_lifecycle::on_main_window_destroy() {
    // WM_CLOSE destroys the window without the question that close_command asks about a busy list,
    // and on_destroy has run by the time the call returns.
    if (window* open = window::instance())
        SendMessageW(open->hwnd, WM_CLOSE, 0, 0);
}

void mini_player_listener::on_play(const list_info& track) {
    if (window* open = window::instance())
        open->follower.on_play(track);
}

void mini_player_listener::on_stop(const list_info&) {
    if (window* open = window::instance())
        open->follower.on_stop();
}

// The flag is left unread, because show_play_state asks the player itself whether it is paused.
void mini_player_listener::on_pause(const list_info&, bool) {
    run<&window::show_play_state>();
}
