// The desk has no taskbar, so the shell's side of the tray is played by the test.
#include "tests/ui/main_window/main_window_support.h"

#include "contracts/skin_ids.h"
#include "contracts/tray_service.h"
#include "tests/kit/imports.h"
#include "ui/main_window/tray_window.h"

#include <shellapi.h>

#include <map>

namespace {

// The place is 18 pixels wide and high. click_state_icon adds one pixel to both offsets, so its
// (7, 8) is screen point (1008, 909).
constexpr RECT state_icon_place{1000, 900, 1018, 918};

// Keyed by the icon's id alone, so the program's icons need different ids.
std::map<UINT, NOTIFYICONDATAW> icons;

BOOL WINAPI notify_icon(DWORD operation, NOTIFYICONDATAW* icon) {
    if (operation == NIM_DELETE)
        return icons.erase(icon->uID) > 0;
    // An add is refused when the id is present, and any other operation when it is missing.
    if (icons.contains(icon->uID) == (operation == NIM_ADD))
        return false;
    // The whole structure replaces the old one whatever uFlags says, so hIcon and szTip are those
    // of the last call.
    icons[icon->uID] = *icon;
    return true;
}

HRESULT WINAPI locate_icon(const NOTIFYICONIDENTIFIER*, RECT* place) {
    *place = state_icon_place;
    return S_OK;
}

void show_tray() {
    // Both imports are replaced before show(true), or the icons would go to the real shell.
    kit::replace_import(L"vumo_ui.dll", L"shell32.dll", "Shell_NotifyIconW", reinterpret_cast<void*>(notify_icon));
    kit::replace_import(L"vumo_ui.dll", L"shell32.dll", "Shell_NotifyIconGetRect",
                        reinterpret_cast<void*>(locate_icon));
    first_component<tray_service>()->show(true);
}

void tell_icon(UINT id, UINT mouse_message) {
    SendMessageW(icons.at(id).hWnd, icons.at(id).uCallbackMessage, id, mouse_message);
}

void click_state_icon(int x, int y) {
    // The callback message carries no coordinates, so the cursor has to be in place before it is
    // sent.
    kit::move_mouse({state_icon_place.left + 1 + x, state_icon_place.top + 1 + y});
    tell_icon(tray_window::state_icon_id, WM_LBUTTONUP);
}

} // namespace

TEST(tray, takes_the_window_in_and_gives_it_back) {
    {
        running_window window;
        show_tray();
        ASSERT_EQ(icons.size(), 2u);

        window.press(main_control::minimize);
        EXPECT_TRUE(
            kit::wait_until([&] { return !IsWindowVisible(window.main) && !IsWindowVisible(window.list_window); }));

        // Emptying the map plays the restarted shell, which knows no icon. With the old entries
        // left in, the new adds would be refused and the size of two would prove nothing.
        const HWND listener = std::exchange(icons, {}).begin()->second.hWnd;
        SendMessageW(listener, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
        ASSERT_EQ(icons.size(), 2u) << "after the shell's restart";

        tell_icon(tray_window::program_icon_id, WM_LBUTTONDOWN);
        EXPECT_TRUE(
            kit::wait_until([&] { return IsWindowVisible(window.main) && IsWindowVisible(window.list_window); }));
    }
    EXPECT_TRUE(icons.empty());
    EXPECT_EQ(config_section(L"app").read(L"tray"), L"1");
}

TEST(tray, the_state_icon_and_the_menu_work_the_player) {
    running_window window;
    show_tray();
    window.list().add(tone_file(std::wstring(70, L'가'), 440, 30).c_str());
    const HICON stopped = icons.at(tray_window::state_icon_id).hIcon;

    click_state_icon(7, 8);
    EXPECT_FALSE(window.player().is_playing());
    click_state_icon(10, 0);
    ASSERT_TRUE(window.player().is_playing());
    const HICON playing = icons.at(tray_window::state_icon_id).hIcon;
    EXPECT_NE(playing, stopped);
    EXPECT_EQ(icons.at(tray_window::program_icon_id).szTip, kit::title_of(window.main).substr(0, 63));

    // The popup menu runs its own message loop inside the sent message, so the click on it has to
    // come from the second function.
    kit::meanwhile([] { tell_icon(tray_window::program_icon_id, WM_RBUTTONUP); },
                   [] { kit::click(kit::point_in(kit::wait_for_window(L"#32768"), 30, 8)); });
    EXPECT_TRUE(window.player().is_paused());
    EXPECT_TRUE(kit::wait_until([&] { return icons.at(tray_window::state_icon_id).hIcon != playing; }));

    click_state_icon(5, 6);
    EXPECT_FALSE(window.player().is_playing());
    EXPECT_EQ(icons.at(tray_window::state_icon_id).hIcon, stopped);
    EXPECT_STREQ(icons.at(tray_window::program_icon_id).szTip, L"VuMo Player");
}
