#include "common/ui/splitter.h"

#include <algorithm>
#include <utility>

#include "common/core/handles.h"
#include "common/ui/window.h"

namespace {

POINT screen_point_of(HWND window, LPARAM lparam) {
    POINT point = point_of(lparam);
    ClientToScreen(window, &point);
    return point;
}

LONG limited(LONG value, LONG low, LONG high) {
    return std::max(low, std::min(value, high));
}

} // namespace

void splitter::init(HWND window, bool vertical, unsigned bitmap_id, const RECT& range) {
    subclass::init(window);
    vertical_ = vertical;
    tile_.create_from_resource(bitmap_id);
    set_range(range);
}

void splitter::set_range(const RECT& range) {
    range_ = range;
    if (subclassed)
        resize_window(hwnd, vertical_ ? tile_.get_width() : width_of(range),
                      vertical_ ? height_of(range) : tile_.get_height());
}

void splitter::set_enable(bool enabled) {
    enabled_ = enabled;
    if (!enabled)
        end_drag();
}

void splitter::deinit() {
    end_drag();
    tile_.clear();
    painted_control::deinit();
}

LRESULT splitter::window_proc(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_SETCURSOR:
        if (!enabled_)
            break;
        SetCursor(LoadCursorW(nullptr, vertical_ ? IDC_SIZEWE : IDC_SIZENS));
        return TRUE;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        on_lbutton_down(screen_point_of(hwnd, lparam));
        return 0;
    case WM_MOUSEMOVE:
        on_mouse_move(screen_point_of(hwnd, lparam));
        break;
    case WM_LBUTTONUP:
        on_lbutton_up(screen_point_of(hwnd, lparam));
        return 0;
    case WM_CAPTURECHANGED:
        end_drag();
        break;
    }
    return painted_control::window_proc(message, wparam, lparam);
}

void splitter::paint(HDC dc, const RECT& client) {
    tile_.draw_tile(dc, 0, 0, client.right, client.bottom);
}

void splitter::on_lbutton_down(POINT pointer) {
    if (!enabled_ || dragging_)
        return;
    SetCapture(hwnd);
    dragging_ = true;
    press_point_ = pointer;
    tracking_rect_ = screen_rect_of(hwnd);
    draw_tracking_rect();
}

void splitter::on_mouse_move(POINT pointer) {
    if (!dragging_)
        return;
    draw_tracking_rect();
    tracking_rect_ = dragged_rect(pointer);
    draw_tracking_rect();
}

void splitter::on_lbutton_up(POINT pointer) {
    if (!dragging_)
        return;
    end_drag();
    const HWND parent = GetParent(hwnd);
    const RECT parent_rect = screen_rect_of(parent);
    RECT place = dragged_rect(pointer);
    OffsetRect(&place, -parent_rect.left, -parent_rect.top);
    place_window(hwnd, place);
    InvalidateRect(parent, &place, TRUE);
    SendMessageW(parent, msg_splitter_moved, GetDlgCtrlID(hwnd), 0);
}

void splitter::end_drag() {
    if (!std::exchange(dragging_, false))
        return;
    draw_tracking_rect();
    release_capture_of(hwnd);
}

RECT splitter::dragged_rect(POINT pointer) const {
    const RECT parent = screen_rect_of(GetParent(hwnd));
    RECT allowed = range_;
    OffsetRect(&allowed, parent.left, parent.top);
    RECT bar = screen_rect_of(hwnd);
    if (vertical_) {
        const LONG distance = limited(pointer.x, allowed.left, allowed.right) - press_point_.x;
        OffsetRect(&bar, limited(distance, parent.left - bar.left, parent.right - bar.right), 0);
    } else {
        const LONG distance = limited(pointer.y, allowed.top, allowed.bottom) - press_point_.y;
        OffsetRect(&bar, 0, limited(distance, parent.top - bar.top, parent.bottom - bar.bottom));
    }
    return bar;
}

// Drawing the outline a second time removes it.
void splitter::draw_tracking_rect() const {
    const unique_pen pen(CreatePen(PS_DOT, 2, RGB(15, 0, 0)));
    const window_dc screen;
    const gdi_selection selection(screen.get(), pen.get());
    SetROP2(screen.get(), R2_NOTXORPEN);
    Rectangle(screen.get(), tracking_rect_.left, tracking_rect_.top, tracking_rect_.right, tracking_rect_.bottom);
}
