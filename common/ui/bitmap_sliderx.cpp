/*
 * Builds a slider of any length out of small cached images, painting from back to front: the back
 * colour and image, the channel, the fill and the thumb. Channel and fill are each composed on a
 * see-through sheet before they reach the window. A disabled slider stops after its channel and
 * leaves the tab order.
 */
#include "common/ui/bitmap_sliderx.h"

#include "common/core/core.h"
#include "common/ui/bitmap_cache.h"
#include "common/ui/control_art.h"
#include "common/ui/window.h"

namespace {

constexpr int cap_size = 5;

// Lets `draw` work on a see-through sheet, and lays the sheet over `dc`.
template <class Draw>
void draw_layer(HDC dc, const RECT& client, Draw draw) {
    // The sheet starts out filled with `colour_key`, so whatever `draw` leaves untouched lets the
    // layers beneath show through.
    const dib layer(client.right, client.bottom, colour_key);
    draw(layer.get_memdc());
    layer.draw_trans(dc, 0, 0);
}

} // namespace

void bitmap_sliderx::init_standard(HWND window, COLORREF back_color) {
    // The images are looked up by id, so this scope has to last until both setters have run.
    const resource_scope resources(core::get_common_instance());
    // Comes before `set_channel`, which resizes only a window that is already subclassed.
    init(window);
    set_channel(width_of(screen_rect_of(window)), bitmap_slider_channel, bitmap_slider_fill, back_color, nullptr);
    set_thumb(bitmap_slider_thumb);
}

bool bitmap_sliderx::set_channel(unsigned length, unsigned channel_id, unsigned fill_id, COLORREF back_color,
                                 const dib* back_image) {
    back_color_ = back_color;
    channel_image_ = bitmap_cache_acquire(channel_id);
    if (!channel_image_)
        return true;
    fill_image_ = bitmap_cache_acquire(fill_id);
    back_image_ = copy_of(back_image);
    const int thickness = along(channel_image_->get_height(), channel_image_->get_width());
    // For a length of 200 and a thickness of 20, `right` and `bottom` are 200 and 20 when
    // horizontal, 20 and 200 when vertical.
    const RECT size = oriented(0, static_cast<int>(length), 0, thickness);
    if (subclassed)
        resize_window(hwnd, size.right, size.bottom);
    invalidate();
    return true;
}

bool bitmap_sliderx::set_thumb(unsigned thumb_id, unsigned, bool, COLORREF, int, int) {
    thumb_image_ = bitmap_cache_acquire(thumb_id);
    thumb_size_ = thumb_image_ ? SIZE{thumb_image_->get_width(), thumb_image_->get_height()} : SIZE{};
    invalidate();
    return true;
}

void bitmap_sliderx::enable(bool enabled) {
    slider_control::enable(enabled);
    if (subclassed)
        change_style(hwnd, WS_TABSTOP, enabled ? WS_TABSTOP : 0);
}

void bitmap_sliderx::on_subclass() {
    // An `enable` call made before the window was attached could not touch its style, so the state
    // is applied again here.
    enable(is_enabled());
}

void bitmap_sliderx::deinit() {
    slider_control::deinit();
    channel_image_ = fill_image_ = thumb_image_ = nullptr;
    back_image_.clear();
}

void bitmap_sliderx::report(cause why) {
    // The moving message is posted ahead of the base class's own report, so the parent gets it
    // first.
    if (why == cause::key)
        post_position(msg_slider_moving);
    slider_control::report(why);
}

void bitmap_sliderx::paint(HDC dc, const RECT& client) {
    const int thickness = along(client.bottom, client.right);
    dib::fill_solid_rect(dc, client, back_color_);
    back_image_.draw(dc, 0, 0);
    if (channel_image_)
        draw_layer(dc, client, [&](HDC layer) { paint_channel(layer, thickness); });
    if (!is_enabled())
        return;

    if (channel_image_ && fill_image_)
        draw_layer(dc, client, [&](HDC layer) { paint_fill(layer, thickness); });
    if (thumb_image_) {
        const RECT corner = oriented(pos_to_pixel(get_pos()) - get_track().thumb / 2, 0, 0, 0);
        thumb_image_->draw_trans(dc, corner.left, corner.top);
    }
    if (has_focus()) {
        const RECT focus{1, 1, client.right - 1, client.bottom - 1};
        DrawFocusRect(dc, &focus);
    }
}

void bitmap_sliderx::paint_channel(HDC dc, int thickness) {
    const dib& image = *channel_image_;
    const int image_end = along(image.get_width(), image.get_height());
    const int end = length();
    const auto stretch = [&](int start, int stop) { return oriented(start, stop, 0, thickness); };
    // With a window 200 long and an image 30 long, source 5 to 25 repeats over 5 to 195, and the
    // untiled caps then fill 0 to 5 and 195 to 200. At a length of 10 or less the middle is empty
    // and only the caps are drawn.
    tile_piece(dc, stretch(cap_size, end - cap_size), image, stretch(cap_size, image_end - cap_size));
    tile_piece(dc, stretch(0, cap_size), image, stretch(0, cap_size));
    tile_piece(dc, stretch(end - cap_size, end), image, stretch(image_end - cap_size, image_end));
}

void bitmap_sliderx::paint_fill(HDC dc, int thickness) {
    // A slice one pixel long from the image's middle is repeated up to the thumb's centre; an
    // image 30 long gives 15 to 16.
    const int middle = along(fill_image_->get_width(), fill_image_->get_height()) / 2;
    tile_piece(dc, oriented(1, pos_to_pixel(get_pos()), 0, thickness), *fill_image_,
               oriented(middle, middle + 1, 0, thickness));
}
