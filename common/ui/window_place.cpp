#include "common/ui/window_place.h"

#include <algorithm>

#include "common/core/text.h"
#include "common/ui/window.h"

namespace {

constexpr int least_visible = 10;
constexpr int farthest_coordinate = 30000;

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

std::optional<int> number_in(std::wstring_view text) {
    const std::optional<int> number = parse_int(text);
    return number ? std::optional(std::clamp(*number, -farthest_coordinate, farthest_coordinate)) : std::nullopt;
}

} // namespace

window_place place_of(HWND window) {
    return place_of(screen_rect_of(window));
}

window_place place_of(const RECT& frame) {
    return {frame.left, frame.top, width_of(frame), height_of(frame)};
}

RECT frame_of(const window_place& place) {
    return rect_at(place.x, place.y, place.width, place.height);
}

std::optional<window_place> corner_in_text(std::wstring_view text) {
    const std::vector<std::wstring_view> fields = split(text, L',');
    if (fields.size() < 2)
        return std::nullopt;
    const std::optional<int> x = number_in(fields[0]), y = number_in(fields[1]);
    if (!x || !y)
        return std::nullopt;
    return window_place{*x, *y};
}

std::wstring corner_text(const window_place& place) {
    return format_wide(L"%d,%d", place.x, place.y);
}

window_place place_in_fields(std::wstring_view text, size_t first) {
    const std::vector<std::wstring_view> fields = split(text, L',');
    int numbers[4]{};
    for (size_t index = 0; index < std::size(numbers) && first + index < fields.size(); ++index)
        numbers[index] = number_in(fields[first + index]).value_or(0);
    return {numbers[0], numbers[1], numbers[2], numbers[3]};
}

std::wstring place_fields_text(const window_place& place) {
    return format_wide(L"%d,%d,%d,%d", place.x, place.y, place.width, place.height);
}

setting_row<stored_corner> corner_row(const wchar_t* key) {
    return setting_row<stored_corner>::composed(
        key, L"", [](std::wstring_view text, stored_corner& corner) { corner = corner_in_text(text); },
        [](const stored_corner& corner) { return corner_text(corner.value_or(window_place{})); });
}

void put_window_at(HWND window, const window_place& place) {
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    if (place.width == 0 && place.height == 0)
        flags |= SWP_NOSIZE;
    SetWindowPos(window, nullptr, place.x, place.y, place.width, place.height, flags);
    keep_on_work_area(window);
}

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
    if (IsIconic(window) || (corner.x == place.left && corner.y == place.top))
        return false;
    move_window_to(window, corner);
    return true;
}

void move_window_to(HWND window, POINT corner) {
    SetWindowPos(window, nullptr, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
