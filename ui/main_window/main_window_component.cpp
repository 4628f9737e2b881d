#include "ui/main_window/main_window_component.h"

#include "common/core/core.h"
#include "common/ui/window.h"
#include "ui/app_settings.h"
#include "ui/main_window/resource.h"
#include "ui/main_window/system_tray.h"
#include "ui/mini_player/mini_player_window.h"

namespace {

// The standard dialog class under a name by which other programs can find the player. The spectrum and the title put
// pictures on the window many times a second; a drawing context of its own spares the window system finding and setting
// up one each time. Nothing draws on it but copies of finished pictures, so no state carries from one draw to the next.
void register_window_class() {
    WNDCLASSW description{};
    GetClassInfoW(get_module_instance(), L"#32770", &description);
    description.style |= CS_OWNDC;
    description.hInstance = get_module_instance();
    description.lpszClassName = L"VuMoMainWindow";
    RegisterClassW(&description);
}

} // namespace

HINSTANCE main_window_component::get_instance() {
    return get_module_instance();
}

HWND main_window_component::create(HWND) {
    core::set_instance(get_module_instance());
    register_window_class();
    if (!dialog_.create(IDD_MAIN, nullptr) || !dialog_.hwnd)
        return nullptr;
    // The tray starts later; the taskbar button must not appear in between.
    if (tray_chosen())
        change_extended_style(dialog_.hwnd, 0, WS_EX_TOOLWINDOW);
    ShowWindow(dialog_.hwnd, SW_SHOW);
    dialog_.list.set_shown(main_state().playlist_shown);
    SetActiveWindow(dialog_.hwnd);
    return dialog_.hwnd;
}

HWND main_window_component::get_mini_player_hwnd() {
    const mini_player_window* mini = mini_player_window::instance();
    return mini ? mini->hwnd : nullptr;
}
