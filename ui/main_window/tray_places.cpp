/*
 * Finds the tray icon and the notification area by asking the shell first, then by looking for the
 * taskbar's windows by class name, and last by guessing a rectangle at the lower right, so callers
 * get a rectangle in any case.
 */
#include "ui/main_window/tray_places.h"

#include "common/ui/window.h"
#include "common/ui/window_place.h"

#include <shellapi.h>

#include <optional>

namespace {

HWND taskbar() {
    return FindWindowW(L"Shell_TrayWnd", nullptr);
}

HWND notification_window() {
    const HWND bar = taskbar();
    return bar ? FindWindowExW(bar, nullptr, L"TrayNotifyWnd", nullptr) : nullptr;
}

RECT bottom_right_of(const RECT& area, int width, int height) {
    // On a screen of 1920 by 1080, a size of 40 by 20 gives {1880, 1060, 1920, 1080}.
    return {area.right - width, area.bottom - height, area.right, area.bottom};
}

std::optional<RECT> corner_of_app_bar() {
    constexpr int length = 100, margin = 16;
    APPBARDATA bar{.cbSize = sizeof bar};
    if (!SHAppBarMessage(ABM_GETTASKBARPOS, &bar))
        return std::nullopt;
    const RECT& place = bar.rc;
    // A vertical bar has its notification area at the lower end, a horizontal one at the right. A
    // bar {0, 1040, 1920, 1080} gives {1820, 1040, 1904, 1080}.
    if (bar.uEdge == ABE_LEFT || bar.uEdge == ABE_RIGHT)
        return RECT{place.left, place.bottom - length, place.right, place.bottom - margin};
    return RECT{place.right - length, place.top, place.right - margin, place.bottom};
}

} // namespace

RECT tray_icon_rect(HWND owner, UINT icon_id) {
    const NOTIFYICONIDENTIFIER icon{.cbSize = sizeof icon, .hWnd = owner, .uID = icon_id};
    if (RECT place; Shell_NotifyIconGetRect(&icon, &place) == S_OK)
        return place;
    if (const HWND area = notification_window())
        return screen_rect_of(area);
    return bottom_right_of({0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}, 40, 20);
}

RECT tray_area() {
    if (const HWND area = notification_window())
        return screen_rect_of(area);
    if (const auto corner = corner_of_app_bar())
        return *corner;
    return bottom_right_of(taskbar() ? screen_rect_of(taskbar()) : work_area(), 150, 30);
}
