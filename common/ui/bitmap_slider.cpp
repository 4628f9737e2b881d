/*
 * Paints a slider from copied images in layers on a black ground: the fill up to the thumb's
 * centre, the channel over the rest, then the thumb and a focus rectangle. The setters replace the
 * copies and ask for a repaint, and `paint` works out each place from the position that the base
 * class keeps.
 */
#include "common/ui/bitmap_slider.h"

#include "common/ui/control_art.h"
#include "common/ui/window.h"

namespace {

void draw_bitmap(HDC dc, const RECT& target, const dib& image, POINT source, bool transparent) {
    if (image.empty() || IsRectEmpty(&target))
        return;
    // Pixel (0, 0) gives the colour to leave out, so an image's top-left corner must belong to its
    // background.
    if (transparent)
        image.transparent_blt(dc, target.left, target.top, width_of(target), height_of(target), source.x, source.y,
                              image.get_pixel(0, 0));
    else
        BitBlt(dc, target.left, target.top, width_of(target), height_of(target), image.get_memdc(), source.x, source.y,
               SRCCOPY);
}

} // namespace

bool bitmap_slider::set_channel(const dib* channel, const dib* fill, bool transparent, COLORREF, int, int) {
    channel_image_ = copy_of(channel);
    fill_image_ = copy_of(channel ? fill : nullptr);
    channel_transparent_ = transparent;
    if (channel && subclassed)
        resize_window(hwnd, channel->get_width(), channel->get_height());
    invalidate();
    return true;
}

bool bitmap_slider::set_thumb(const dib* thumb, const dib* drag, bool transparent, COLORREF, int, int) {
    thumb_image_ = copy_of(thumb);
    thumb_drag_image_ = copy_of(thumb ? drag : nullptr);
    thumb_transparent_ = transparent;
    thumb_size_ = thumb ? SIZE{thumb->get_width(), thumb->get_height()} : SIZE{};
    invalidate();
    return true;
}

void bitmap_slider::draw_focus_rect(bool show, bool redraw) {
    show_focus_rect_ = show;
    if (redraw)
        invalidate();
}

void bitmap_slider::deinit() {
    slider_control::deinit();
    for (dib* image : {&channel_image_, &fill_image_, &thumb_image_, &thumb_drag_image_})
        image->clear();
}

void bitmap_slider::paint(HDC dc, const RECT& client) {
    const int centre = pos_to_pixel(get_pos());
    const int thickness = along(client.bottom, client.right);
    // Disabled, or without a fill image, this is 0 and the channel covers everything. With a
    // centre of 40 and a length of 100, the fill takes 0 to 40 and the channel 40 to 100, read
    // from its own pixel 40 so that its pattern stays in place.
    const int filled = is_enabled() && !fill_image_.empty() ? centre : 0;
    const RECT rest = oriented(filled, length(), 0, thickness);
    dib::fill_solid_rect(dc, client, black_color);
    draw_bitmap(dc, oriented(0, filled, 0, thickness), fill_image_, {}, channel_transparent_);
    draw_bitmap(dc, rest, channel_image_, {rest.left, rest.top}, channel_transparent_);
    if (!is_enabled())
        return;

    // With a centre of 40 and a track thumb of 11, the thumb starts at 40 - 5 = 35.
    const RECT corner = oriented(centre - get_track().thumb / 2, 0, along(margins_.top, margins_.left), 0);
    dib& thumb = is_lbutton_down() && !thumb_drag_image_.empty() ? thumb_drag_image_ : thumb_image_;
    draw_bitmap(dc, rect_at(corner.left, corner.top, thumb_size_.cx, thumb_size_.cy), thumb, {}, thumb_transparent_);
    if (show_focus_rect_ && has_focus())
        DrawFocusRect(dc, &client);
}
