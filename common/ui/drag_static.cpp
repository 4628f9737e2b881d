/*
 * Paints a picture as a child panel and lets the left button carry it elsewhere in its parent. A
 * press takes the capture and starts an image-list drag on the desktop, mouse moves shift that
 * image, and the release ends the drag before the panel itself moves and the parent is told. Moves
 * and releases outside a drag do nothing to the panel's place.
 */
#include "common/ui/drag_static.h"

#include <algorithm>
#include <utility>

#include "common/core/handles.h"
#include "common/ui/control_art.h"
#include "common/ui/window.h"

namespace {

HIMAGELIST image_list_of(const dib& image) {
    // The image list blackens the masked pixels of the bitmap that it is given.
    const unique_bitmap copy(static_cast<HBITMAP>(CopyImage(image.get_handle(), IMAGE_BITMAP, 0, 0, 0)));
    // The caller owns the list; end_drag destroys it.
    const HIMAGELIST list = ImageList_Create(image.get_width(), image.get_height(), ILC_COLOR24 | ILC_MASK, 1, 1);
    ImageList_AddMasked(list, copy.get(), colour_key);
    return list;
}

// A panel larger than the bounds ends on their right and bottom edges.
RECT confined(RECT rect, const RECT& bounds) {
    // With bounds from 0 to 100, a panel at 90 to 130 is shifted by 0 and then by -30, to 60 to
    // 100; one at -20 to 20 ends at 0 to 40.
    OffsetRect(&rect, std::max(0L, bounds.left - rect.left), std::max(0L, bounds.top - rect.top));
    OffsetRect(&rect, std::min(0L, bounds.right - rect.right), std::min(0L, bounds.bottom - rect.bottom));
    return rect;
}

} // namespace

drag_static::~drag_static() {
    end_drag();
}

void drag_static::set_bitmap(HWND window, const dib* picture, const RECT& bounds, const wchar_t* tooltip) {
    bounds_ = bounds;
    // Only kept here; on_subclass passes the text to the tooltip.
    tooltip_text_ = tooltip ? tooltip : L"";
    image_ = copy_of(picture);
    resize_window(window, image_.get_width(), image_.get_height());
    ShowWindow(window, SW_SHOWNA);
}

void drag_static::on_subclass() {
    tooltip_.set_text(hwnd, tooltip_text_);
    invalidate();
}

void drag_static::deinit() {
    end_drag();
    tooltip_.clear();
    subclass::deinit();
}

LRESULT drag_static::window_proc(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_PAINT:
        image_.draw_trans(paint_dc(hwnd).get(), 0, 0);
        return 0;
    case WM_ERASEBKGND:
        // Reported as erased, so that nothing is filled in behind the see-through pixels.
        return 1;
    case WM_NCHITTEST:
        // A static control without SS_NOTIFY would answer HTTRANSPARENT, and the mouse would go to
        // the parent instead.
        return HTCLIENT;
    case WM_SETCURSOR:
        show_hand_cursor();
        return TRUE;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        begin_drag(point_of(lparam));
        return 0;
    case WM_MOUSEMOVE:
        tooltip_.relay_mouse_move(hwnd, wparam, lparam);
        move_drag_image(point_of(lparam));
        break;
    case WM_LBUTTONUP:
        drop(point_of(lparam));
        return 0;
    case WM_CAPTURECHANGED:
        end_drag();
        break;
    }
    return pass_on(message, wparam, lparam);
}

void drag_static::begin_drag(POINT point) {
    // A drag still under way is closed first, or its image list would be lost when drag_images_ is
    // overwritten.
    end_drag();
    SetCapture(hwnd);
    dragging_ = true;
    grab_point_ = point;
    drag_images_ = image_list_of(image_);
    const RECT place = screen_rect_of(hwnd);
    ImageList_BeginDrag(drag_images_, 0, 0, 0);
    ImageList_DragEnter(GetDesktopWindow(), place.left, place.top);
}

void drag_static::move_drag_image(POINT point) const {
    if (!dragging_)
        return;
    ClientToScreen(hwnd, &point);
    // The image hangs by its top left corner, so the grab point is taken off: grabbed at (10, 5),
    // with the pointer at (300, 200) on the screen, it goes to (290, 195).
    ImageList_DragMove(point.x - grab_point_.x, point.y - grab_point_.y);
}

void drag_static::drop(POINT point) {
    if (!dragging_)
        return;
    end_drag();
    const HWND parent = GetParent(hwnd);
    const RECT parent_rect = screen_rect_of(parent);
    RECT place = screen_rect_of(hwnd);
    // The pointer's way since the grab is added, and the parent's corner taken off to make the
    // place relative to it. A panel at 120 in a parent at 100, grabbed at 10 and released at 35,
    // lands at 120 + 35 - 10 - 100 = 45.
    OffsetRect(&place, point.x - grab_point_.x - parent_rect.left, point.y - grab_point_.y - parent_rect.top);
    place = confined(place, bounds_);

    // The see-through parts must show what lies under the new place, so the old pixels are not carried along.
    SetWindowPos(hwnd, nullptr, place.left, place.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
    InvalidateRect(parent, &place, FALSE);
    PostMessageW(parent, msg_panel_dropped, GetDlgCtrlID(hwnd), 0);
}

void drag_static::end_drag() {
    // Cleared before anything else, since giving up the capture brings WM_CAPTURECHANGED, which
    // calls this method again.
    if (!std::exchange(dragging_, false))
        return;
    ImageList_DragLeave(GetDesktopWindow());
    ImageList_EndDrag();
    ImageList_Destroy(std::exchange(drag_images_, nullptr));
    release_capture_of(hwnd);
}
