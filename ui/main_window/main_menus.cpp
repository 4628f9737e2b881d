#include "common/services/menu_commands.h"
#include "ui/main_window/main_commands.h"
#include "ui/main_window/main_settings.h"
#include "ui/main_window/standard_menus.h"
#include "ui/mini_player/mini_player_window.h"
#include "ui/playlist/playlist_window.h"

namespace {

template <play_order Order>
constexpr menu_item order_item(const wchar_t* caption, int command) {
    return {.caption = caption,
            .run = [] { select_play_order(Order); },
            .command = command,
            .radio_checked = [] { return main_state().order == Order; }};
}

bool is_playlist_shown() {
    return playlist_window::instance() && playlist_window::instance()->is_shown();
}

constexpr menu_item file_open_items[] = {
    {L"파일 열기\tL", open_file_command, menu_commands::open_file},
    {L"폴더 열기\tShift+L", open_folder_command, menu_commands::open_folder},
    {L"URL 열기\tCtrl+L", open_url_command, menu_commands::open_url},
    {L"목록 열기\tCtrl+O", open_list_command, menu_commands::open_list},
    menu_separator,
};

constexpr menu_item file_tool_items[] = {menu_separator};

constexpr menu_item file_exit_items[] = {
    menu_separator,
    {L"종료\tAlt+F4", request_close, menu_commands::exit},
};

constexpr menu_item playback_items[] = {
    order_item<play_order::sequential>(L"전체", menu_commands::order_sequential),
    order_item<play_order::repeat_all>(L"전체 반복", menu_commands::order_repeat_all),
    order_item<play_order::repeat_one>(L"선택곡 반복", menu_commands::order_repeat_one),
    order_item<play_order::stop_after_current>(L"재생후 정지", menu_commands::order_stop_after_current),
    order_item<play_order::random>(L"무작위 재생", menu_commands::order_random),
    menu_separator,
    {L"이전\tZ", previous_command, menu_commands::previous},
    {L"재생\tX", play_command, menu_commands::play},
    {L"일시 정지\tC", pause_command, menu_commands::pause},
    {L"정지\tV", stop_command, menu_commands::stop},
    {L"다음\tB", next_command, menu_commands::next},
    menu_separator,
    {L"5초 앞으로\tRight", seek_forward_command, menu_commands::seek_forward},
    {L"5초 뒤로\tLeft", seek_back_command, menu_commands::seek_back},
    menu_separator,
    {L"소리 크게\tUp", volume_up_command, menu_commands::volume_up},
    {L"소리 작게\tDown", volume_down_command, menu_commands::volume_down},
    {L"음소거\tM", mute_command, menu_commands::mute, [] { return main_state().muted; }},
    menu_separator,
};

constexpr menu_item view_items[] = {
    {L"재생 목록\tAlt+E", toggle_playlist_window, menu_commands::playlist_window, is_playlist_shown},
    {L"이퀄라이저\tAlt+G", show_eq_page, menu_commands::equalizer_page,
     [] { return main_state().panel_shown && !main_state().headphone_page; }},
    {L"헤드폰\tAlt+H", show_headphone_page, menu_commands::headphone_page,
     [] { return main_state().panel_shown && main_state().headphone_page; }},
    {L"미니 플레이어\tAlt+M", toggle_mini_player_window, menu_commands::mini_player_window,
     [] { return mini_player_window::instance() != nullptr; }},
};

constexpr menu_item option_items[] = {
    {L"항상 위\tCtrl+A", toggle_always_on_top, menu_commands::always_on_top, [] { return main_state().always_on_top; }},
    {L"환경 설정\tCtrl+P", show_options_command, menu_commands::options},
};

constexpr menu_item help_items[] = {
    {L"프로그램 정보", show_about_command, menu_commands::about},
    {L"홈페이지", open_home_page, menu_commands::home_page},
};

} // namespace

table_menu_group standard_file_open_menu() {
    return {L"Standard File Open", menu_position::file_open, file_open_items};
}

table_menu_group standard_file_tool_menu() {
    return {L"Standard File Tool", menu_position::file_tools, file_tool_items};
}

table_menu_group standard_file_exit_menu() {
    return {L"Standard File Exit", menu_position::file_exit, file_exit_items};
}

table_menu_group standard_playback_menu() {
    return {L"Standard Playback", menu_position::play, playback_items};
}

table_menu_group standard_view_menu() {
    return {L"Standard View", menu_position::view, view_items};
}

table_menu_group standard_option_menu() {
    return {L"Standard Option", menu_position::option, option_items};
}

table_menu_group standard_help_menu() {
    return {L"Standard Help", menu_position::help, help_items};
}
