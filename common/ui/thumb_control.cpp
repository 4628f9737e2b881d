/*
 * Turns mouse and key input into a position within a range, and that position into the place of a
 * thumb. A press takes the focus and the capture, then `on_press` and `on_drag` convert the pixel
 * to a position. Derived classes give the layout through `get_track` and hear of changes through
 * `report`. `set_pos` limits and repaints but does not report, so code that sets the position gets
 * no echo. `dragging_` marks a press in progress, and `end_press` is the one place that clears it.
 */
#include "common/ui/thumb_control.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "common/ui/control_art.h"
#include "common/ui/window.h"

namespace {

// Unlike std::clamp this copes with limits in the wrong order: the lower one wins.
int limited(std::int64_t value, int low, int high) {
    // With a low of 10 and a high of 3, a value of 5 becomes 3 and then 10.
    return static_cast<int>(std::max<std::int64_t>(low, std::min<std::int64_t>(value, high)));
}

} // namespace

void thumb_control::set_range(int min, int max, bool redraw) {
    const bool changes = min != range_min_ || max != range_max_;
    range_min_ = min;
    range_max_ = max;
    if (redraw && changes)
        invalidate();
}

void thumb_control::set_range_min(int min, bool redraw) {
    set_range(min, range_max_, redraw);
}

void thumb_control::set_range_max(int max, bool redraw) {
    set_range(range_min_, max, redraw);
}

void thumb_control::get_range(int& min, int& max) const {
    min = range_min_;
    max = range_max_;
}

void thumb_control::set_pos(int pos) {
    pos_ = limited(pos, range_min_, range_max_);
    invalidate();
}

int thumb_control::set_page_size(int size) {
    return std::exchange(page_size_, size);
}

void thumb_control::enable(bool enabled) {
    enabled_ = enabled;
    // `dragging_` is already false when the capture goes, so disabling in mid-drag reports no
    // release.
    if (!enabled)
        end_press();
    invalidate();
}

void thumb_control::deinit() {
    end_press();
    painted_control::deinit();
}

LRESULT thumb_control::window_proc(UINT message, WPARAM wparam, LPARAM lparam) {
    const POINT point = point_of(lparam);
    switch (message) {
    case WM_SETCURSOR:
        if (!enabled_)
            break;
        show_hand_cursor();
        return TRUE;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (enabled_)
            on_lbutton_down(along(point.x, point.y));
        return 0;
    case WM_MOUSEMOVE:
        if (dragging_)
            on_drag(along(point.x, point.y));
        break;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
        // Losing the capture counts as a release only while a drag runs. `end_press` clears the
        // flag before it gives up the capture, so the WM_CAPTURECHANGED that follows a button-up
        // does not report a second time.
        if (message == WM_LBUTTONUP ? enabled_ : dragging_) {
            end_press();
            report(cause::release);
        }
        return 0;
    case WM_KEYDOWN:
        if (enabled_)
            on_key_down(wparam);
        break;
    case WM_ENABLE:
        enable(wparam != 0);
        break;
    }
    return painted_control::window_proc(message, wparam, lparam);
}

void thumb_control::on_lbutton_down(int pixel) {
    SetFocus(hwnd);
    if (GetCapture() != hwnd)
        SetCapture(hwnd);
    dragging_ = true;
    on_press(pixel);
    invalidate();
}

void thumb_control::on_press(int pixel) {
    const int distance = pixel - pos_to_pixel(pos_);
    // A press on the thumb keeps its distance from the centre, so the thumb does not jump: centre
    // 50, thumb 10 and a press at 53 give 3. A press at 80 gives 0 and brings the centre there.
    grab_offset_ = std::abs(distance) <= get_track().thumb / 2 ? distance : 0;
    on_drag(pixel);
}

void thumb_control::on_drag(int pixel) {
    const track way = get_track();
    const int centre = limited(pixel - grab_offset_, way.before + way.thumb / 2, length() - way.after - way.thumb / 2);
    const int pos = pixel_to_pos(centre);

    // In a long range many positions share the first pixel; dragging there must still reach the very start.
    const bool reaches_start = pixel - grab_offset_ < centre && pos != pos_;
    // Movement that leaves the thumb on its pixel keeps the exact position, not the rounded one
    // that the pixel converts to.
    if (centre == pos_to_pixel(pos_) && !reaches_start)
        return;
    set_pos(pos);
    report(cause::drag);
}

void thumb_control::end_press() {
    if (!std::exchange(dragging_, false))
        return;
    release_capture_of(hwnd);
    invalidate();
}

void thumb_control::on_key_down(WPARAM key) {
    switch (key) {
    case VK_PRIOR:
        move_by(-page_size_);
        break;
    case VK_NEXT:
        move_by(page_size_);
        break;
    case VK_HOME:
        set_pos(range_min_);
        break;
    case VK_END:
        set_pos(range_max_);
        break;
    case VK_LEFT:
    case VK_UP:
        move_by(-1);
        break;
    case VK_RIGHT:
    case VK_DOWN:
        move_by(1);
        break;
    default:
        return;
    }
    report(cause::key);
}

void thumb_control::move_by(int steps) {
    // The sum is taken in 64 bits, so a step from near the largest int stops at the limit instead
    // of overflowing.
    set_pos(limited(std::int64_t{pos_} + steps, range_min_, range_max_));
}

int thumb_control::pos_to_pixel(int pos) const {
    const track way = get_track();
    const int travel = std::max(0, length() - way.before - way.after - way.thumb);
    const double span = static_cast<double>(range_max_) - range_min_;
    // An empty or reversed range puts the thumb at the start. For a length of 120, 10 free at
    // either end, a thumb of 20 and a range of 0 to 100, the travel is 80 and position 25 lies at
    // 10 + 20 + 10 = 40.
    const double ratio = span > 0 ? std::clamp((static_cast<double>(pos) - range_min_) / span, 0.0, 1.0) : 0.0;
    return way.before + static_cast<int>(ratio * travel) + way.thumb / 2;
}

int thumb_control::pixel_to_pos(int pixel) const {
    const track way = get_track();
    const int travel = length() - way.before - way.after - way.thumb;
    // Without room to travel there is nothing to divide by, so the position stays.
    if (travel <= 0)
        return pos_;
    const double ratio = static_cast<double>(pixel - way.thumb / 2 - way.before) / travel;
    const double pos = ratio * (static_cast<double>(range_max_) - range_min_) + range_min_;
    return limited(static_cast<std::int64_t>(pos), range_min_, range_max_);
}

int thumb_control::length() const {
    const RECT client = client_rect_of(hwnd);
    return along(client.right, client.bottom);
}

RECT thumb_control::oriented(int start, int end, int across_start, int across_end) const {
    // The stretch 10 to 30 along and 0 to 16 across gives {10, 0, 30, 16} when horizontal and {0,
    // 10, 16, 30} when vertical.
    return vertical_ ? RECT{across_start, start, across_end, end} : RECT{start, across_start, end, across_end};
}
