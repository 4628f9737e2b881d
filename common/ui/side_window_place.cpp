#include "common/ui/side_window_place.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "common/core/core.h"
#include "common/ui/window.h"
#include "contracts/main_window.h"

namespace {

constexpr int gap = 8;
constexpr int most_steps = 24;

bool is_taken(POINT corner, std::span<const POINT> taken, int step) {
    return std::ranges::any_of(taken, [&](POINT other) {
        return std::abs(other.x - corner.x) < step / 2 && std::abs(other.y - corner.y) < step / 2;
    });
}

struct player_windows {
    RECT bounds{};
    std::vector<HWND> windows;
};

player_windows player_on_show() {
    player_windows player;
    const auto main = first_component<main_window>();
    if (!main || !IsWindowVisible(main->get_hwnd()))
        return player;
    for (HWND window : {main->get_hwnd(), main->get_playlist_hwnd()}) {
        if (!window || !IsWindowVisible(window) || IsIconic(window))
            continue;
        const RECT place = screen_rect_of(window);
        if (player.windows.empty())
            player.bounds = place;
        else
            UnionRect(&player.bounds, &player.bounds, &place);
        player.windows.push_back(window);
    }
    return player;
}

struct search {
    HWND self;
    const player_windows* player;
    std::vector<POINT> corners;
};

BOOL CALLBACK note_side_window(HWND window, LPARAM context) {
    auto& found = *reinterpret_cast<search*>(context);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (window != found.self && process == GetCurrentProcessId() && IsWindowVisible(window) && !IsIconic(window) &&
        std::ranges::find(found.player->windows, window) == found.player->windows.end()) {
        const RECT place = screen_rect_of(window);
        found.corners.push_back({place.left, place.top});
    }
    return TRUE;
}

} // namespace

POINT side_window_corner(SIZE window, const RECT& player, std::span<const POINT> taken, const RECT& area) {
    const int step = GetSystemMetrics(SM_CYCAPTION) + gap;
    const int right = player.right + gap, left = player.left - gap - window.cx;
    const int x = right + window.cx <= area.right ? right
                  : left >= area.left             ? left
                                                  : std::max(area.left, area.right - window.cx);
    const int lowest_top = std::max(area.top, area.bottom - window.cy);
    POINT corner{x, std::clamp(static_cast<int>(player.top), static_cast<int>(area.top), lowest_top)};
    for (int steps = 0; steps < most_steps && is_taken(corner, taken, step); ++steps)
        corner.y = corner.y + step > lowest_top ? area.top : corner.y + step;
    return corner;
}

void place_beside_player(HWND window) {
    const player_windows player = player_on_show();
    if (player.windows.empty())
        return;
    search found{window, &player, {}};
    EnumWindows(note_side_window, reinterpret_cast<LPARAM>(&found));
    MONITORINFO monitor{.cbSize = sizeof monitor};
    GetMonitorInfoW(MonitorFromWindow(player.windows.front(), MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT own = screen_rect_of(window);
    const POINT corner =
        side_window_corner({width_of(own), height_of(own)}, player.bounds, found.corners, monitor.rcWork);
    SetWindowPos(window, nullptr, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
