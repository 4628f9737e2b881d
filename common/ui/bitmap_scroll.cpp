/*
 * Draws a scroll bar from images and adds end buttons, which step while held, to what
 * `thumb_control` does. Positions are measured along the bar, and `oriented` and `along` turn them
 * into x and y, so one set of code serves both directions. `held_step_` tells whether a press
 * belongs to a button or to the base class. Set the channel image before `init`, which takes the
 * bar's thickness from it.
 */
#include "common/ui/bitmap_scroll.h"

#include <utility>

#include "common/core/core.h"
#include "common/ui/bitmap_cache.h"
#include "common/ui/control_art.h"
#include "common/ui/window.h"

namespace {

constexpr UINT_PTR repeat_timer = 0x5C01;
// One step per tick, so at most 10 steps a second here and 100 for a vertical bar.
constexpr UINT horizontal_repeat_ms = 100;
constexpr UINT vertical_repeat_ms = 10;

void tile_whole(HDC dc, const RECT& target, const std::shared_ptr<dib>& image) {
    if (image)
        tile_piece(dc, target, *image, image->get_rect());
}

} // namespace

void bitmap_scroll::set_channel(unsigned id, unsigned fill_id) {
    channel_image_ = bitmap_cache_acquire(id);
    fill_image_ = bitmap_cache_acquire(fill_id);
}

void bitmap_scroll::set_thumb(unsigned id, unsigned drag_id) {
    thumb_image_ = bitmap_cache_acquire(id);
    thumb_drag_image_ = bitmap_cache_acquire(drag_id);
}

void bitmap_scroll::set_minus_button(unsigned id, unsigned) {
    minus_image_ = bitmap_cache_acquire(id);
}

void bitmap_scroll::set_plus_button(unsigned id, unsigned) {
    plus_image_ = bitmap_cache_acquire(id);
}

void bitmap_scroll::init(HWND window, int length, bool vertical, COLORREF back_color, const dib* back_image) {
    vertical_ = vertical;
    back_color_ = back_color;
    back_image_ = copy_of(back_image);
    // Must precede `reinit`, which does nothing until the window is subclassed.
    subclass::init(window);
    reinit(length);
}

void bitmap_scroll::init_standard(HWND window, int length, bool vertical) {
    const resource_scope resources(core::get_common_instance());
    set_channel(vertical ? bitmap_vscroll_channel : bitmap_hscroll_channel, 0);
    set_thumb(vertical ? bitmap_vscroll_thumb : bitmap_hscroll_thumb, 0);
    set_minus_button(vertical ? bitmap_scroll_up : bitmap_scroll_left);
    set_plus_button(vertical ? bitmap_scroll_down : bitmap_scroll_right);
    init(window, length, vertical, GetSysColor(COLOR_WINDOW), nullptr);
}

void bitmap_scroll::reinit(int length) {
    if (!subclassed)
        return;
    // A length of 200 and a thickness of 16 give 200 by 16 for a horizontal bar and 16 by 200 for
    // a vertical one. Without a channel image the thickness is 0.
    const RECT size = oriented(0, length, 0, thickness_of(channel_image_));
    resize_window(hwnd, size.right, size.bottom);
    invalidate();
}

void bitmap_scroll::deinit() {
    thumb_control::deinit();
    channel_image_ = fill_image_ = thumb_image_ = thumb_drag_image_ = minus_image_ = plus_image_ = nullptr;
    back_image_.clear();
}

LRESULT bitmap_scroll::window_proc(UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_TIMER && wparam == repeat_timer) {
        repeat_step();
        return 0;
    }
    return thumb_control::window_proc(message, wparam, lparam);
}

void bitmap_scroll::paint(HDC dc, const RECT& client) {
    dib::fill_solid_rect(dc, client, back_color_);
    back_image_.draw(dc, 0, 0);

    // The overlay starts out in the key colour, which `draw_trans` leaves out, so the background
    // shows where no image was tiled.
    const dib overlay(client.right, client.bottom, colour_key);
    // The arguments are swapped on purpose: this yields the size across the bar, not along it.
    const int thickness = along(client.bottom, client.right);
    paint_channel(overlay.get_memdc(), thickness);
    overlay.draw_trans(dc, 0, 0);

    // Without a drag image the ordinary thumb is shown during a drag as well.
    const auto& thumb = is_lbutton_down() && thumb_drag_image_ ? thumb_drag_image_ : thumb_image_;
    if (thumb && is_enabled()) {
        // Centres the thumb both ways: at pixel 100 a thumb 10 long starts at 95, and one 12 thick
        // lies 2 from the edge of a bar of 16. The zeros are unused ends, as only the corner
        // matters.
        const RECT corner =
            oriented(pos_to_pixel(get_pos()) - extent_of(thumb) / 2, 0, (thickness - thickness_of(thumb)) / 2, 0);
        thumb->draw_trans(dc, corner.left, corner.top);
    }
}

void bitmap_scroll::paint_channel(HDC dc, int thickness) {
    // With a length of 200 and buttons of 16, the channel runs from 16 to 184. The fill ends under
    // the centre of the thumb.
    const int start = extent_of(minus_image_);
    const int end = length() - extent_of(plus_image_);
    tile_whole(dc, oriented(start, end, 0, thickness), channel_image_);
    if (is_enabled())
        tile_whole(dc, oriented(start, pos_to_pixel(get_pos()), 0, thickness_of(fill_image_)), fill_image_);
    tile_whole(dc, oriented(0, start, 0, thickness_of(minus_image_)), minus_image_);
    tile_whole(dc, oriented(end, length(), 0, thickness_of(plus_image_)), plus_image_);
}

// Tells the base class how much room the buttons take at either end, and how long the thumb is.
thumb_control::track bitmap_scroll::get_track() const {
    return {extent_of(minus_image_), extent_of(plus_image_), extent_of(thumb_image_)};
}

void bitmap_scroll::report(cause why) {
    // Moves made by key are not posted to the parent. The position travels in the high word and so
    // has 16 bits.
    if (why != cause::key)
        PostMessageW(GetParent(hwnd), vertical_ ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, get_pos()),
                     reinterpret_cast<LPARAM>(hwnd));
}

void bitmap_scroll::on_press(int pixel) {
    const track way = get_track();
    // With buttons of 16 and a length of 200, pixel 10 gives -1, pixel 190 gives 1 and pixel 100
    // gives 0. A button without an image has no extent and is never hit.
    held_step_ = pixel < way.before ? -1 : pixel >= length() - way.after ? 1 : 0;
    if (held_step_ == 0)
        return thumb_control::on_press(pixel);
    // The first step comes at once, without waiting for the timer.
    repeat_step();
    SetTimer(hwnd, repeat_timer, vertical_ ? vertical_repeat_ms : horizontal_repeat_ms, nullptr);
}

void bitmap_scroll::on_drag(int pixel) {
    // While a button is held, moving the mouse must not drag the thumb.
    if (held_step_ == 0)
        thumb_control::on_drag(pixel);
}

void bitmap_scroll::end_press() {
    // Clears the step and tests its old value in one go, so the timer is stopped only if a button
    // had started it.
    if (std::exchange(held_step_, 0) != 0)
        KillTimer(hwnd, repeat_timer);
    thumb_control::end_press();
}

void bitmap_scroll::repeat_step() {
    // A timer message already in the queue can still arrive after `KillTimer`.
    if (held_step_ == 0)
        return;
    move_by(held_step_);
    // Reported as a drag so that the parent hears of the steps while the button is held.
    report(cause::drag);
}

// Zero for a missing image, so that a button without one takes no room on the track.
int bitmap_scroll::extent_of(const std::shared_ptr<dib>& image) const {
    return image ? along(image->get_width(), image->get_height()) : 0;
}

int bitmap_scroll::thickness_of(const std::shared_ptr<dib>& image) const {
    return image ? along(image->get_height(), image->get_width()) : 0;
}
