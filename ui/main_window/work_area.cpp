/*
 * Works out, for each axis alone, where a window must start to stay within reach on a monitor's
 * work area, and moves it only when that differs from where it is.
 */
#include "ui/main_window/work_area.h"

#include "common/ui/window.h"

namespace {

constexpr int least_visible = 10;

// With an area from 0 to 1000, a span from 995 to 1295 starts beyond 990 and is put at 700, its
// end on the edge; one from -295 to 5 ends before 10 and is put at 0.
LONG reachable_start(LONG start, LONG end, LONG area_start, LONG area_end) {
    if (end < area_start + least_visible)
        return area_start;
    return start > area_end - least_visible ? area_end - (end - start) : start;
}

// Of the monitor that shows most of the window, or else lies nearest to it.
RECT work_area_around(const RECT& window) {
    MONITORINFO monitor{.cbSize = sizeof monitor};
    return GetMonitorInfoW(MonitorFromRect(&window, MONITOR_DEFAULTTONEAREST), &monitor) ? monitor.rcWork : work_area();
}

} // namespace

RECT work_area() {
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

POINT reachable_corner(const RECT& window, const RECT& area) {
    return {reachable_start(window.left, window.right, area.left, area.right),
            reachable_start(window.top, window.bottom, area.top, area.bottom)};
}

bool keep_on_work_area(HWND window) {
    const RECT place = screen_rect_of(window);
    const POINT corner = reachable_corner(place, work_area_around(place));
    // The rectangle of a minimized window is not its place on the desktop, so it is no ground for
    // a move.
    if (IsIconic(window) || (corner.x == place.left && corner.y == place.top))
        return false;
    move_window_to(window, corner);
    return true;
}

void move_window_to(HWND window, POINT corner) {
    SetWindowPos(window, nullptr, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
