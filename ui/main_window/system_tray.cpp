/*
 * Switches the main window between a taskbar button and tray icons, and keeps that choice in the
 * settings. The stored choice is applied at start and saved on quit, while playback events
 * announce that the icons are outdated. The shown state is kept apart from the icons, so it
 * outlives their removal when the main window is destroyed.
 */
#include "ui/main_window/system_tray.h"

#include "common/core/core.h"
#include "common/core/settings_table.h"
#include "common/ui/window.h"
#include "ui/app_settings.h"
#include "ui/main_window/main_commands.h"
#include "ui/main_window/playback_reports.h"

#include <shobjidl.h>

namespace {

constexpr DWORD taskbar_styles = WS_MINIMIZEBOX | WS_SYSMENU;
struct tray_choice {
    bool shown = false;
};

constexpr setting_row<tray_choice> choice_rows[] = {setting_row<tray_choice>::at<&tray_choice::shown>(L"tray", false)};

// The host has initialised COM.
void show_taskbar_button(HWND window, bool shown) {
    change_style(window, shown ? 0 : taskbar_styles, shown ? taskbar_styles : 0);
    change_extended_style(window, shown ? WS_EX_TOOLWINDOW : 0, shown ? 0 : WS_EX_TOOLWINDOW);
    // Styles changed on an existing window take full effect only after SWP_FRAMECHANGED.
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // The button is also added or removed directly, since the taskbar need not notice a style
    // change on a visible window. If COM fails, the styles alone remain.
    com_ptr<ITaskbarList> taskbar;
    if (SUCCEEDED(
            CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList, taskbar.put_void())) &&
        SUCCEEDED(taskbar->HrInit()))
        shown ? taskbar->AddTab(window) : taskbar->DeleteTab(window);
}

} // namespace

void system_tray::show(bool shown) {
    const HWND main = main_hwnd();
    // The choice is recorded even when there is no main window to apply it to. Repeating the
    // current choice does nothing.
    if (std::exchange(shown_, shown) == shown || !main)
        return;
    if (shown) {
        icons_.emplace(main);
    } else {
        // Without the icons nothing could bring a hidden window back.
        if (!IsWindowVisible(main))
            bring_back_from_tray(main);
        icons_.reset();
    }
    show_taskbar_button(main, !shown);
}

void system_tray::hide_to_tray() {
    if (const HWND main = main_hwnd())
        hide_into_tray(main);
}

void system_tray::refresh() {
    if (icons_)
        icons_->refresh();
}

bool tray_chosen() {
    tray_choice stored;
    load_settings(app_section(), choice_rows, stored);
    return stored.shown;
}

system_tray& main_tray() {
    static system_tray tray;
    return tray;
}

play_manager* tray_play_callback::get_player() {
    return core::get_player(true);
}

// Only announces the change: the icons belong to the UI thread and are not touched from a playback
// callback.
void tray_play_callback::announce() {
    reports_of(main_player_id).announce(msg_tray_outdated);
}

// The tray starts as not shown, so a stored false leaves the taskbar button untouched.
void tray_lifecycle::on_start() {
    main_tray().show(tray_chosen());
}

void tray_lifecycle::on_quit() {
    save_settings(app_section(), choice_rows, tray_choice{main_tray().is_shown()});
}
