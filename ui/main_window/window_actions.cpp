/*
 * Lists the actions that users can bind, as three tables of captions and functions: for the main
 * window, the playlist window and the mini player. The table entries take no arguments, so
 * whatever an action needs is built into its function, as a template argument or by looking up the
 * window when it runs. Each table is handed out as a set with its own GUID and scope. A binding
 * refers to a position in a table, so the order of the entries is part of what users have stored.
 */
#include "ui/main_window/window_actions.h"

#include "common/core/core.h"
#include "contracts/menu_manager.h"
#include "contracts/session_manager.h"
#include "ui/main_window/main_commands.h"
#include "ui/main_window/on_window.h"
#include "ui/mini_player/mini_player_window.h"
#include "ui/playlist/playlist_window.h"

namespace {

// The band is a template argument because a table entry cannot pass one: raise_band<6> is a
// complete function for the 1 kHz slider. Band 0 is the preamp, and 1 to 10 are the frequencies
// from 31.2 Hz upwards. The second argument of step_eq_slider is true for down.
template <int Band>
void raise_band() {
    step_eq_slider(Band, false);
}

template <int Band>
void lower_band() {
    step_eq_slider(Band, true);
}

// Turns a method of the playlist window into an entry for the tables. The method is named at
// compile time, while the window it works on is not part of the table.
template <auto Operation>
constexpr auto on_list = on_window<playlist_window, Operation>;
template <auto Operation>
constexpr auto on_mini = on_window<mini_player_window, Operation>;

// Asks the second player, the one get_player returns for false, and leaves the action itself to
// the mini player's window. Without that window nothing happens.
void play_or_pause_mini_player() {
    if (mini_player_window* mini = mini_player_window::instance())
        core::get_player(false)->is_playing() ? mini->pause_command() : mini->play_command();
}

void toggle_mini_player_link() {
    // The link is flipped from what the session manager reports, not from a state kept here, so
    // both it and the window must exist.
    const auto sessions = first_component<session_manager>();
    if (mini_player_window* mini = mini_player_window::instance(); mini && sessions)
        mini->set_cast_link(!sessions->is_mini_player_linked());
}

// The user's bindings are stored by index: new actions go at the end.
constexpr action_item main_items[] = {
    {L"메인 파일 메뉴\tAlt+F", [] { show_main_menu(file_menu); }},
    {L"메인 재생 메뉴\tAlt+P", [] { show_main_menu(play_menu); }},
    {L"메인 보기 메뉴\tAlt+V", [] { show_main_menu(view_menu); }},
    {L"메인 옵션 메뉴\tAlt+O", [] { show_main_menu(option_menu); }},
    {L"메인 도움말 메뉴\tAlt+L", [] { show_main_menu(help_menu); }},
    {L"메인 팝업창 메뉴", show_main_popup},
    {L"메인 스킨모드 전환", toggle_small_mode},
    {L"메인 최소화", minimize_command},
    {L"메인 시간 표시", toggle_time_display},
    {L"메인 재생 방법 버튼", select_next_play_order},
    {L"메인 DSP/Effect 버튼", show_dsp_effect_menu},
    {L"메인 EQ/Headphone 전환 버튼", switch_panel_page},
    {L"메인 멀티채널 버튼", show_multichannel_menu},
    {L"메인 정규화 버튼", show_replaygain_menu},
    {L"메인 DSP 버튼", show_dsp_manager},
    {L"메인 라이브러리 버튼", show_library_menu},
    {L"메인 EQ Preamp 슬라이더 위로가기", raise_band<0>},
    {L"메인 EQ Preamp 슬라이더 아래로가기", lower_band<0>},
    {L"메인 EQ 31.2Hz 슬라이더 위로가기", raise_band<1>},
    {L"메인 EQ 31.2Hz 슬라이더 아래로가기", lower_band<1>},
    {L"메인 EQ 62.5Hz 슬라이더 위로가기", raise_band<2>},
    {L"메인 EQ 62.5Hz 슬라이더 아래로가기", lower_band<2>},
    {L"메인 EQ 125Hz 슬라이더 위로가기", raise_band<3>},
    {L"메인 EQ 125Hz 슬라이더 아래로가기", lower_band<3>},
    {L"메인 EQ 250Hz 슬라이더 위로가기", raise_band<4>},
    {L"메인 EQ 250Hz 슬라이더 아래로가기", lower_band<4>},
    {L"메인 EQ 500Hz 슬라이더 위로가기", raise_band<5>},
    {L"메인 EQ 500Hz 슬라이더 아래로가기", lower_band<5>},
    {L"메인 EQ 1KHz 슬라이더 위로가기", raise_band<6>},
    {L"메인 EQ 1KHz 슬라이더 아래로가기", lower_band<6>},
    {L"메인 EQ 2KHz 슬라이더 위로가기", raise_band<7>},
    {L"메인 EQ 2KHz 슬라이더 아래로가기", lower_band<7>},
    {L"메인 EQ 4KHz 슬라이더 위로가기", raise_band<8>},
    {L"메인 EQ 4KHz 슬라이더 아래로가기", lower_band<8>},
    {L"메인 EQ 8KHz 슬라이더 위로가기", raise_band<9>},
    {L"메인 EQ 8KHz 슬라이더 아래로가기", lower_band<9>},
    {L"메인 EQ 16KHz 슬라이더 위로가기", raise_band<10>},
    {L"메인 EQ 16KHz 슬라이더 아래로가기", lower_band<10>},
    {L"메인 EQ ON/OFF 버튼", toggle_eq},
    {L"메인 EQ Reset 버튼", reset_eq},
    {L"메인 EQ Preset 버튼", show_eq_preset_menu},
    {L"메인 Headphone On/Off 버튼", toggle_headphone},
    {L"메인 Headphone Reset 버튼", reset_headphone},
};

// The rule about order holds here too. The sort menu has index 4; an entry inserted before the
// save button would move that button to 4, and a key bound to sorting would then save the list.
constexpr action_item playlist_items[] = {
    {L"플레이리스트 목록 관리 메뉴 버튼", on_list<&playlist_window::show_operation_menu>},
    {L"플레이리스트 추가 메뉴 버튼", on_list<&playlist_window::show_add_menu>},
    {L"플레이리스트 삭제 메뉴 버튼", on_list<&playlist_window::show_delete_menu>},
    {L"플레이리스트 저장 버튼", on_list<&playlist_window::save_playlist_command>},
    {L"플레이리스트 정렬 메뉴 버튼", on_list<&playlist_window::show_sort_menu>},
};

// Play/pause and the link have functions of their own, because they first have to read a state to
// choose what to do; the other entries call one method of the window directly.
constexpr action_item mini_player_items[] = {
    {L"미니플레이어 재생/일시정지 버튼", play_or_pause_mini_player},
    {L"미니프레이어 이전 버튼", on_mini<&mini_player_window::previous_command>},
    {L"미니플레이어 다음 버튼", on_mini<&mini_player_window::next_command>},
    {L"미니플레이어 정지 버튼", on_mini<&mini_player_window::stop_command>},
    {L"미니플레이어 옵션창 보이기/닫기 버튼", on_mini<&mini_player_window::toggle_options_pane>},
    {L"미니플레이어 방송 옵션 버튼", toggle_mini_player_link},
    {L"미니플레이어 추가 메뉴 버튼", on_mini<&mini_player_window::show_add_menu>},
    {L"미니플레이어 삭제 메뉴 버튼", on_mini<&mini_player_window::show_delete_menu>},
    {L"미니플레이어 저장 버튼", on_mini<&mini_player_window::save_playlist_command>},
};

} // namespace

table_action_set main_window_actions() {
    // The GUID tells this set from the other two, so it has to stay the same for as long as stored
    // bindings are to find their actions. The table has static storage and outlives the returned
    // set's use of it.
    return {make_guid("{C778F11F-A3C3-42BB-A9BC-08EB898BFB84}"), main_window_scope, main_items};
}

table_action_set playlist_window_actions() {
    return {make_guid("{E41753C1-3968-450F-83EE-1F3A6665377C}"), playlist_window_scope, playlist_items};
}

table_action_set mini_player_actions() {
    return {make_guid("{BC9764D9-C5DD-4673-B18B-7271F727B9D5}"), mini_player_scope, mini_player_items};
}
