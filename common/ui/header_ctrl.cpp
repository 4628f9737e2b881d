#include "common/ui/header_ctrl.h"

#include <iterator>

#include "common/ui/window.h"

void header_ctrl::init(HWND header, int height, UINT normal_id, UINT, UINT pressed_id) {
    normal_image_.create_from_resource(normal_id);
    if (pressed_id != 0)
        pressed_image_.create_from_resource(pressed_id);
    height_ = height;
    subclass::init(header);
    invalidate();
}

void header_ctrl::set_font(const wchar_t* face_name, int size, bool bold) {
    style_ = {.face = face_name, .points = size, .bold = bold};
}

void header_ctrl::deinit() {
    painted_control::deinit();
    normal_image_.clear();
    pressed_image_.clear();
    hot_item_ = -1;
    pressed_ = false;
}

LRESULT header_ctrl::window_proc(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case HDM_LAYOUT:
        return on_layout(*reinterpret_cast<HDLAYOUT*>(lparam));
    case WM_MOUSEMOVE:
        on_mouse_move(point_of(lparam));
        break;
    case WM_MOUSELEAVE:
        if (!pressed_)
            set_state(-1, false);
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: {
        // The header underneath draws the item itself as it is pressed and released.
        const LRESULT result = pass_on(message, wparam, lparam);
        pressed_ = message == WM_LBUTTONDOWN;
        invalidate();
        return result;
    }
    case WM_CAPTURECHANGED:
        set_state(hot_item_, false);
        break;
    }
    return painted_control::window_proc(message, wparam, lparam);
}

LRESULT header_ctrl::on_layout(HDLAYOUT& layout) const {
    const LONG top = layout.prc->top;
    const LRESULT result = pass_on(HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout));
    if (layout.pwpos->cy > 0) {
        layout.pwpos->cy = height_;
        layout.prc->top = top + height_;
    }
    return result;
}

void header_ctrl::on_mouse_move(POINT point) {
    TRACKMOUSEEVENT tracking{.cbSize = sizeof tracking, .dwFlags = TME_LEAVE, .hwndTrack = hwnd};
    TrackMouseEvent(&tracking);
    HDHITTESTINFO hit{.pt = point};
    send(HDM_HITTEST, 0, &hit);
    set_state(hit.flags & HHT_ONHEADER ? hit.iItem : -1, pressed_);
}

void header_ctrl::set_state(int hot_item, bool pressed) {
    if (hot_item == hot_item_ && pressed == pressed_)
        return;
    hot_item_ = hot_item;
    pressed_ = pressed;
    invalidate();
}

void header_ctrl::paint(HDC dc, const RECT& client) {
    draw_nine_slice(dc, client, normal_image_);
    for (int item = 0, count = send(HDM_GETITEMCOUNT); item < count; ++item)
        paint_item(dc, send(HDM_ORDERTOINDEX, item));
}

void header_ctrl::paint_item(HDC dc, int item) {
    RECT rect{};
    send(HDM_GETITEMRECT, item, &rect);
    if (width_of(rect) <= 0)
        return;
    wchar_t title[256] = L"";
    HDITEMW record{.mask = HDI_TEXT, .pszText = title, .cchTextMax = std::size(title)};
    send(HDM_GETITEMW, item, &record);

    // Neighbours share the line between them. A column narrower than the corners must not paint over the one before.
    const bool hot = item == hot_item_;
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, rect.left, 0, rect.right + 1, height_);
    draw_nine_slice(dc, {rect.left, 0, rect.right + 1, height_},
                    hot && pressed_ && !pressed_image_.empty() ? pressed_image_ : normal_image_);
    style_.colour = hot ? hot_text_color : black_color;
    draw_styled_text(dc, title, {rect.left + 2, 0, rect.right - 2, height_}, style_,
                     DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    RestoreDC(dc, saved);
}
