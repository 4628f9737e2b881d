#include "common/core/core.h"
#include "common/core/stop_signal.h"
#include "common/core/text.h"
#include "common/ui/modal_windows.h"
#include "common/ui/window.h"
#include "contracts/session_manager.h"
#include "contracts/window_snapper.h"
#include "ui/app_settings.h"
#include "ui/dialogs/about_dialog.h"
#include "ui/dialogs/file_info_dialog.h"
#include "ui/main_window/main_commands.h"
#include "ui/main_window/main_dialog.h"
#include "ui/main_window/system_tray.h"
#include "ui/mini_player/mini_player_window.h"
#include "ui/options/options_dialog.h"

#include <shellapi.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Often enough that the end follows the answers at once, and seldom enough that a dialog which keeps refusing them
// costs nothing.
constexpr UINT answer_wait_ms = 100;

void show_message(const wchar_t* text) {
    MessageBoxW(main_hwnd(), text, product_name, MB_OK);
}

void CALLBACK close_once_answered(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    close_command();
}

// Set once the user has been told that the list is still being added: the program then ends as soon as the add has
// given up, without a second close.
bool close_asked = false;

} // namespace

void close_command() {
    if (!main_hwnd())
        return;
    // The command that opened a dialog still runs beneath it, and would find its windows gone: each is answered, the
    // innermost first, and the end comes once the last has returned.
    if (is_modal_window_up()) {
        dismiss_innermost_modal_window();
        SetTimer(nullptr, 0, answer_wait_ms, close_once_answered);
    } else if (std::ranges::any_of(core::get_player(true)->get_playlists(), &playlist::is_busy)) {
        // The add is given up, what it has read is kept, and the end follows once it has returned. A list that a
        // server is slow to send is given up too.
        stop_signal::give_up_downloads();
        if (!std::exchange(close_asked, true))
            show_message(L"현재 목록창에 리스트업 중입니다\n완료후 종료할 수 있습니다");
        SetTimer(nullptr, 0, answer_wait_ms, close_once_answered);
    } else {
        close_asked = false;
        DestroyWindow(main_hwnd());
    }
}

void show_video_notice() {
    explain_missing(L"동영상 재생은 지원하지 않습니다");
}

// A press of the same control while its box is up gives no second box.
void explain_missing(const wchar_t* text) {
    static std::vector<std::wstring> shown;
    if (!main_hwnd() || std::ranges::count(shown, text) > 0)
        return;
    shown.emplace_back(text);
    MessageBoxW(main_hwnd(), text, product_name, MB_OK | MB_ICONINFORMATION);
    shown.erase(std::ranges::find(shown, text));
}

void request_close() {
    if (main_hwnd())
        PostMessageW(main_hwnd(), WM_COMMAND, main_control::close, 0);
}

void minimize_command() {
    if (main_tray().is_shown())
        main_tray().hide_to_tray();
    else if (main_hwnd())
        ShowWindow(main_hwnd(), SW_MINIMIZE);
}

void toggle_small_mode() {
    main_dialog* main = main_dialog::instance();
    if (!main || !main->look.provider().has_window_type(skin_compact_window))
        return;
    main_settings& state = main_state();
    if (state.small_mode)
        state.small_width = width_of(screen_rect_of(main->hwnd));
    state.small_mode = !state.small_mode;
    main->apply_skin();
}

void toggle_time_display() {
    if (main_dialog* main = main_dialog::instance()) {
        main_state().time_remaining = !main_state().time_remaining;
        main->show_settings();
        main->display.draw_clock();
    }
}

void toggle_always_on_top() {
    if (main_hwnd())
        first_component<window_snapper>()->set_topmost(main_state().always_on_top = !main_state().always_on_top);
}

void toggle_playlist_window() {
    if (playlist_window* list = playlist_window::instance())
        list->set_shown(!list->is_shown());
}

void toggle_mini_player_window() {
    if (main_hwnd())
        toggle_mini_player();
}

void show_main_menu(int menu) {
    if (main_dialog* main = main_dialog::instance())
        main->menus.open(main_control::first_menu + menu);
}

void show_main_popup() {
    if (!main_hwnd())
        return;
    POINT place{};
    GetCursorPos(&place);
    if (const RECT frame = screen_rect_of(main_hwnd()); WindowFromPoint(place) != main_hwnd())
        place = {(frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2};
    track_main_popup(main_hwnd(), place);
}

void show_library_menu() {
    if (const main_dialog* main = main_dialog::instance())
        track_group_popup(main->look, {menu_position::view, L"Library", nullptr, main_control::library, false});
}

namespace {

struct titled_window_search {
    const wchar_t* title;
    HWND found = nullptr;
};

BOOL CALLBACK note_titled_window(HWND window, LPARAM data) {
    auto& search = *reinterpret_cast<titled_window_search*>(data);
    if (window_text(window) != search.title)
        return TRUE;
    search.found = window;
    return FALSE;
}

// The window of a session that this thread has open, by its caption: "방송하기" or "녹음하기".
HWND session_window_titled(const wchar_t* title) {
    titled_window_search search{title};
    EnumThreadWindows(GetCurrentThreadId(), note_titled_window, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// One session at a time: a press while a session's window is open brings that window forward, and a press for the
// other kind says why nothing else opens.
void open_session_window(bool cast) {
    const auto sessions = main_hwnd() ? first_component<session_manager>() : nullptr;
    if (!sessions || (cast ? sessions->open_cast_window() : sessions->open_record_window()))
        return;
    const HWND same = session_window_titled(cast ? L"방송하기" : L"녹음하기");
    const HWND other = same ? nullptr : session_window_titled(cast ? L"녹음하기" : L"방송하기");
    const HWND open = same ? same : other;
    if (!open)
        return;
    if (IsIconic(open))
        ShowWindow(open, SW_RESTORE);
    SetForegroundWindow(open);
    if (other)
        MessageBoxW(open,
                    cast ? L"녹음 창이 열려 있어 방송할 수 없습니다.\n녹음 창을 닫은 뒤에 방송하십시오"
                         : L"방송 창이 열려 있어 녹음할 수 없습니다.\n방송 창을 닫은 뒤에 녹음하십시오",
                    product_name, MB_OK | MB_ICONINFORMATION);
}

} // namespace

void open_cast_window() {
    open_session_window(true);
}

void open_record_window() {
    open_session_window(false);
}

void open_home_page() {
    if (!main_hwnd())
        return;
    const std::wstring address = home_page();
    if (starts_with_ignoring_case(address, L"http://") || starts_with_ignoring_case(address, L"https://"))
        ShellExecuteW(main_hwnd(), L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    else
        show_message(L"홈페이지 주소가 설정되어 있지 않습니다");
}

void show_options_command() {
    if (main_hwnd())
        show_options_dialog(main_hwnd());
}

void show_about_command() {
    if (main_hwnd())
        show_about_dialog(main_hwnd());
}

void show_selected_file_info() {
    playlist_window* list = playlist_window::instance();
    if (const list_info* entry = list ? list->view.first_selected_entry() : nullptr)
        show_file_info(main_hwnd(), *entry);
}
