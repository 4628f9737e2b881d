/*
 * Turns a position within a range into a filled share and a text, and draws both. All the
 * arithmetic is in set_pos, which stores its results; paint uses them to split the client area in
 * two and hands each part to paint_part.
 */
#include "common/ui/progress_ctrl.h"

#include <algorithm>

#include "common/ui/dib.h"

void progress_ctrl::init(HWND window, COLORREF back_color, COLORREF bar_color, bool vertical, const wchar_t* face_name,
                         int font_size, bool bold) {
    back_color_ = back_color;
    bar_color_ = bar_color;
    style_ = {.face = face_name, .points = font_size, .bold = bold, .horizontal = !vertical};
    // The position, range and caption survive another init, but the bar stays empty and without
    // text until set_pos.
    shown_ratio_ = 0;
    shown_text_.clear();
    subclass::init(window);
    invalidate();
}

void progress_ctrl::set_pos(int pos) {
    pos_ = pos;
    // Subtracting as doubles avoids integer overflow when the limits lie far apart.
    const double span = static_cast<double>(range_max_) - range_min_;
    const double done = static_cast<double>(pos) - range_min_;
    shown_ratio_ = span != 0 ? std::clamp(done / span, 0.0, 1.0) : 0.0;
    // Unlike the ratio, the percentage is not clamped: in a range of 0 to 200, 50 gives a quarter
    // and 25%, and 300 a full bar and 150%. A range of no width gives 0%.
    const auto percent = static_cast<long long>(span != 0 ? done * 100 / span : 0);
    shown_text_ = caption_.empty() ? std::to_wstring(percent) + L'%' : caption_;
    invalidate();
}

void progress_ctrl::set_range(int min, int max) {
    range_min_ = min;
    range_max_ = max;
}

void progress_ctrl::get_range(int& min, int& max) const {
    min = range_min_;
    max = range_max_;
}

void progress_ctrl::set_caption(const wchar_t* caption) {
    caption_ = caption ? caption : L"";
}

void progress_ctrl::paint(HDC dc, const RECT& client) {
    // At a ratio of 0.25, a client 200 wide is filled from 0 to 50, and a vertical one 100 high
    // from 75 to 100.
    RECT filled = client, rest = client;
    if (style_.horizontal)
        filled.right = rest.left = static_cast<int>(client.right * shown_ratio_);
    else
        filled.top = rest.bottom = client.bottom - static_cast<int>(client.bottom * shown_ratio_);
    paint_part(dc, client, filled, bar_color_, back_color_);
    paint_part(dc, client, rest, back_color_, black_color);
}

void progress_ctrl::paint_part(HDC dc, const RECT& client, const RECT& part, COLORREF ground, COLORREF ink) {
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, part.left, part.top, part.right, part.bottom);
    dib::fill_solid_rect(dc, part, ground);
    style_.colour = ink;
    // Centred in the whole client, not in the part, so that the two clipped drawings join into one
    // text.
    draw_styled_text(dc, shown_text_.c_str(), client, style_, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // Removes the clip, which would otherwise leave nothing of the second part.
    RestoreDC(dc, saved);
}
