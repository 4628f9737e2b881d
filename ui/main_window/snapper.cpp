/*
 * Keeps a set of windows together on the screen by standing in front of their window procedures.
 * `snap_proc` receives each message first, lets `on_message` act on it and then passes it to the
 * procedure that was there before. A proposed move is adjusted before it happens, and a finished
 * move takes attached or docked windows along. Those moves send messages of their own back into
 * this code, and `carrying_` marks them so that they neither snap nor spread further. The main
 * window also decides when the others are raised, hidden and shown.
 */
#include "ui/main_window/snapper.h"

#include "common/core/handles.h"
#include "common/ui/window.h"
#include "common/ui/window_place.h"
#include "ui/main_window/docking.h"

#include <algorithm>
#include <utility>

namespace {

// A window procedure gets no object pointer, so `snap_proc` finds the object here. It must be set
// for as long as any window is hooked.
snapper* instance = nullptr;

// Returns the procedure that was replaced; the caller must keep it to pass messages on.
WNDPROC replace_procedure(HWND window, WNDPROC procedure) {
    return reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
}

// With SWP_NOMOVE set, `snap` leaves the request alone, and the unchanged corner gives `on_moved`
// nothing to carry.
void set_z_order(HWND window, HWND after) {
    SetWindowPos(window, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

POINT corner_of(HWND window) {
    const RECT place = screen_rect_of(window);
    return {place.left, place.top};
}

} // namespace

snapper::snapper() {
    instance = this;
}

snapper::~snapper() {
    for (auto [window, hook] : hooks_)
        replace_procedure(window, hook.previous);
    instance = nullptr;
}

// Also drops the window from the hidden list, so that `show_group` does not bring back a window
// that has left.
void snapper::unregister(HWND window) {
    detach(window);
    std::erase(hidden_windows_, window);
    const auto found = hooks_.find(window);
    if (found == hooks_.end())
        return;
    found->second.registered = false;
    // Under a later hook, such as a skin's, ours stays in the chain and only passes messages on.
    if (GetWindowLongPtrW(window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(snap_proc)) {
        // The old procedure is stored in the entry, so it must be put back before the entry is
        // erased.
        replace_procedure(window, found->second.previous);
        hooks_.erase(found);
    }
}

void snapper::register_window(HWND window) {
    if (!IsWindow(window))
        return;
    // Hooking twice would store `snap_proc` as its own predecessor and make it call itself without
    // end. An entry left by `unregister` is just switched on again.
    if (!hooks_.contains(window))
        hooks_[window].previous = replace_procedure(window, snap_proc);
    hooks_[window].registered = true;
    // Gives the first move of the main window an old place to be compared with.
    if (window == main_hwnd)
        main_place_ = screen_rect_of(window);
    if (topmost_)
        set_z_order(window, HWND_TOPMOST);
}

bool snapper::has_main_window() {
    return IsWindow(main_hwnd);
}

// The main window is raised last, though Windows keeps an owned window above its owner.
void snapper::raise_all() {
    for (HWND window : secondary_windows())
        set_z_order(window, HWND_TOP);
    set_z_order(main_hwnd, HWND_TOP);
}

// Passing true twice is not skipped: it puts the windows into the topmost band again.
void snapper::set_topmost(bool topmost) {
    // Only the group is ever made topmost: while it never was, none of its windows is to be taken out of the band.
    if (!std::exchange(topmost_, topmost) && !topmost)
        return;
    const HWND band = topmost ? HWND_TOPMOST : HWND_NOTOPMOST;
    // Wine files an owner behind its owned windows, where it stays topmost only if a topmost window follows.
    const unique_window backstop(
        CreateWindowExW(WS_EX_TOPMOST, L"STATIC", nullptr, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr));
    set_z_order(main_hwnd, band);
    for (HWND window : secondary_windows())
        set_z_order(window, band);
}

// A window that is already attached keeps its stored corner, from which its next move is measured.
void snapper::attach(HWND window) {
    attached_.try_emplace(window, corner_of(window));
}

void snapper::detach(HWND window) {
    attached_.erase(window);
}

LRESULT snapper::snap_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    const auto found = instance->hooks_.find(window);
    if (found == instance->hooks_.end())
        return DefWindowProcW(window, message, wparam, lparam);
    // A copy, because handling WM_DESTROY may erase the entry while its old procedure is still
    // needed below.
    const hook link = found->second;
    // The last message a window gets. The entry goes even if the window is no longer registered,
    // as its handle may be reused.
    if (message == WM_NCDESTROY)
        instance->hooks_.erase(found);
    else if (link.registered)
        instance->on_message(window, message, wparam, lparam);
    return CallWindowProcW(link.previous, window, message, wparam, lparam);
}

// The order matters: the first two cases serve every registered window, and the main window is
// then branched off, so it is never snapped to itself.
void snapper::on_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_DESTROY)
        unregister(window);
    else if (message == WM_WINDOWPOSCHANGED)
        on_moved(window);
    else if (window == main_hwnd)
        on_main_message(message, wparam);
    else if (message == WM_WINDOWPOSCHANGING)
        snap(window, *reinterpret_cast<WINDOWPOS*>(lparam));
    else if (message == WM_SHOWWINDOW && wparam && !attached_.contains(window) &&
             !is_docked(screen_rect_of(window), main_place_))
        keep_on_work_area(window);
}

void snapper::on_main_message(UINT message, WPARAM wparam) {
    if (message == WM_ACTIVATE) {
        const bool minimised = HIWORD(wparam);
        // Raising is skipped only when the window is losing activation while minimised. The
        // visibility test below keeps the group hidden while the main window itself is hidden.
        if (LOWORD(wparam) != WA_INACTIVE || !minimised)
            raise_all();
        if (minimised)
            hide_group();
        else if (IsWindowVisible(main_hwnd))
            show_group();
    } else if (message == msg_tray_visibility && wparam) {
        hide_group();
    } else if (message == msg_tray_visibility) {
        show_group();
        raise_all();
    }
}

void snapper::snap(HWND window, WINDOWPOS& proposed) const {
    if ((proposed.flags & SWP_NOMOVE) || carrying_ || !IsWindow(main_hwnd))
        return;
    const RECT client = client_rect_of(window);
    // Under SWP_NOSIZE the proposed width and height mean nothing, so the client size takes their
    // place.
    const bool resizing = !(proposed.flags & SWP_NOSIZE);
    const POINT corner = snapped_corner(
        rect_at(proposed.x, proposed.y, resizing ? proposed.cx : client.right, resizing ? proposed.cy : client.bottom),
        screen_rect_of(main_hwnd));
    proposed.x = corner.x;
    proposed.y = corner.y;
}

void snapper::on_moved(HWND window) {
    // A minimised window is parked far off the screen, where nothing must follow it.
    if (IsIconic(window))
        return;
    const POINT corner = corner_of(window);
    const RECT old_main = window == main_hwnd ? std::exchange(main_place_, screen_rect_of(window)) : RECT{};
    std::vector<HWND> followers;
    POINT from = corner;

    if (const auto self = attached_.find(window); self != attached_.end()) {
        // Stores the new corner and yields the old one. A move from (100, 100) to (130, 90) thus
        // carries the followers by (30, -10).
        from = std::exchange(self->second, corner);
        // Only the active window leads the attached ones; otherwise each follower would set the
        // group moving again.
        if (window == GetActiveWindow() && !carrying_)
            for (auto [other, place] : attached_)
                if (other != window)
                    followers.push_back(other);
    }
    if (window == main_hwnd) {
        from = {old_main.left, old_main.top};
        for (HWND other : secondary_windows()) {
            // Attached windows that already move with the group are left out, or they would be
            // moved twice.
            const bool moves_with_group = attached_.contains(other) && (carrying_ || !followers.empty());
            // Tested against the old place, since the main window has already moved away from its
            // neighbours.
            if (!moves_with_group && is_docked(screen_rect_of(other), old_main))
                followers.push_back(other);
        }
    }
    if (corner.x != from.x || corner.y != from.y)
        carry(std::move(followers), {corner.x - from.x, corner.y - from.y});
    // Joins the new corner with the old size, so that only growth counts and not the move, which
    // `carry` has dealt with.
    if (window == main_hwnd && !IsRectEmpty(&old_main))
        keep_docked_to_resized(rect_at(corner.x, corner.y, width_of(old_main), height_of(old_main)));
}

// The main window changes its height with its form and panels: what hung below it or stood to its right keeps touching.
void snapper::keep_docked_to_resized(const RECT& before) {
    const RECT now = main_place_;
    // If the bottom edge went from 300 to 340, a window whose top was at 300 moves down by 40. One
    // that touches only at the corner moves both ways.
    const POINT grown{now.right - before.right, now.bottom - before.bottom};
    if (grown.x == 0 && grown.y == 0)
        return;
    std::vector<std::pair<HWND, POINT>> moves;
    for (HWND other : secondary_windows()) {
        const RECT place = screen_rect_of(other);
        const bool below = place.top == before.bottom && place.left <= before.right && place.right >= before.left;
        const bool right = place.left == before.right && place.top <= before.bottom && place.bottom >= before.top;
        if (below || right)
            moves.emplace_back(other, POINT{right ? grown.x : 0, below ? grown.y : 0});
    }
    // The former value is restored afterwards instead of false, because this can run inside an
    // outer carry.
    const bool was_carrying = std::exchange(carrying_, true);
    for (auto [other, by] : moves) {
        const POINT corner = corner_of(other);
        move_window_to(other, {corner.x + by.x, corner.y + by.y});
    }
    carrying_ = was_carrying;
}

void snapper::carry(std::vector<HWND> followers, POINT by) {
    const bool was_carrying = std::exchange(carrying_, true);
    for (HWND follower : followers) {
        const POINT corner = corner_of(follower);
        move_window_to(follower, {corner.x + by.x, corner.y + by.y});
    }
    carrying_ = was_carrying;
}

void snapper::hide_group() {
    // A second call changes nothing. Only windows that were visible are listed, so one the user
    // had closed stays closed.
    if (std::exchange(hidden_, true))
        return;
    for (HWND window : secondary_windows()) {
        if (GetWindow(window, GW_OWNER) == main_hwnd && IsWindowVisible(window)) {
            hidden_windows_.push_back(window);
            ShowWindow(window, SW_HIDE);
        }
    }
}

void snapper::show_group() {
    hidden_ = false;
    // The list is taken out first, because showing a window sends messages that may change it.
    // SW_SHOWNA leaves the activation where it is.
    for (HWND window : std::exchange(hidden_windows_, {}))
        ShowWindow(window, SW_SHOWNA);
}

// Returns a list of its own, so callers can move or hide windows while `hooks_` changes under
// them.
std::vector<HWND> snapper::secondary_windows() const {
    std::vector<HWND> windows;
    for (auto [window, hook] : hooks_)
        if (hook.registered && window != main_hwnd)
            windows.push_back(window);
    return windows;
}
