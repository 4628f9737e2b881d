// Composing the skin's picture, and resizing the window by its grips.
#include "common/ui/skin/skin.h"

#include "common/ui/messages.h"
#include "common/ui/skin/skin_geometry.h"
#include "common/ui/window.h"

#include <algorithm>

namespace {

// Drawing it a second time erases it.
void toggle_rubber_band(const RECT& frame) {
    DrawFocusRect(window_dc().get(), &frame);
}

SIZE size_of(const RECT& rect) {
    return {width_of(rect), height_of(rect)};
}

} // namespace

// A null image becomes an empty bitmap, because the composing loops use `region->image` without a
// test. The returned pointer stays good while further regions are added, since each region has its
// own allocation and only the vector of pointers moves.
_region* skin::add_region(POINT pos, const RECT& rect, std::unique_ptr<dib> image) {
    if (!image)
        image = std::make_unique<dib>();
    return regions_.emplace_back(std::make_unique<_region>(rect, pos, std::move(image))).get();
}

// The skin keeps the pointer and not a copy, so the piece must outlive its use here. The design
// rectangles are saved first because later layouts overwrite `layout` and `grip`. The piece's
// image is cut from the first region, which therefore has to be added before the pieces.
void skin::add_resize_region(_resize_region* piece) {
    piece->grip_origin = piece->grip;
    piece->layout_origin = piece->layout;
    if (!regions_.empty())
        piece->image = regions_.front()->image->copy(piece->source);
    resize_regions_.push_back(piece);
}

void skin::add_resize_region_ex(_resize_region* piece) {
    add_resize_region(piece);
    if (regions_.empty())
        return;
    // The second part's place relative to the first. With source.left 10 and source2_pos.x 30, x
    // is 20, and a second part 15 wide makes the composed picture 35 wide. Its right and bottom
    // edges are those of the second part.
    const int x = piece->source2_pos.x - piece->source.left, y = piece->source2_pos.y - piece->source.top;
    dib composed(x + width_of(piece->source2), y + height_of(piece->source2), colour_key);
    piece->image.draw(composed.get_memdc(), 0, 0);
    regions_.front()->image->copy(piece->source2).draw_trans(composed.get_memdc(), x, y);
    piece->image = std::move(composed);
}

// Regions are drawn in the order they were added, so a later one covers an earlier one. Pixels of
// the key colour are left out, and where nothing else is drawn the canvas keeps the key and lies
// outside the window's outline.
void skin::create_skin(COLORREF key, const RECT& rect) {
    start_canvas(width_of(rect), height_of(rect), key);
    for (const auto& region : regions_)
        region->image->transparent_blt(get_dc(), region->pos.x, region->pos.y, width_of(region->rect),
                                       height_of(region->rect), 0, 0, key);
    shape_window(true);
}

void skin::refresh_skin(const RECT& rect) {
    start_canvas(width_of(rect), height_of(rect), key_colour_);
    for (const auto& region : regions_)
        BitBlt(get_dc(), region->pos.x, region->pos.y, width_of(region->rect), height_of(region->rect),
               region->image->get_memdc(), 0, 0, SRCCOPY);
    shape_window(true);
}

void skin::create_resize_skin(COLORREF key, const RECT& design, bool keep_size) {
    // Growth is later measured from this rectangle, and its size is also the smallest that a drag
    // allows.
    design_rect_ = design;
    start_canvas(width_of(design), height_of(design), key);
    for (const _resize_region* piece : resize_regions_)
        piece->image.transparent_blt(get_dc(), piece->layout.left, piece->layout.top, width_of(piece->layout),
                                     height_of(piece->layout), 0, 0, key);
    shape_window(!keep_size);
}

void skin::refresh_resize_skin(const RECT& rect, bool invalidate_window) {
    const SIZE design = size_of(design_rect_);
    // A window narrower or lower than the design counts as no growth. For a design 400 wide, a
    // width of 460 gives 60 and a width of 380 gives 0, so the canvas never falls below the design
    // size.
    const SIZE growth{std::max(0L, width_of(rect) - design.cx), std::max(0L, height_of(rect) - design.cy)};
    start_canvas(design.cx + growth.cx, design.cy + growth.cy, key_colour_);
    lay_out_pieces(resize_regions_, growth);
    for (const _resize_region* piece : resize_regions_) {
        // The offset is taken from the design position and not from the previous layout, so
        // repeated resizing adds up no error.
        const RECT &now = piece->layout, &origin = piece->layout_origin;
        piece->image.tiled(width_of(now), height_of(now)).draw(get_dc(), now.left, now.top);
        if (carries_controls(piece->code))
            carry_controls(origin, {now.left - origin.left, now.top - origin.top});
    }
    shape_window(true);
    // The pieces have just been painted over the controls, so these are drawn again on top, apart
    // from the two bar types.
    for (const auto& control : controls_)
        if (control->type != control_horizontal_bar && control->type != control_vertical_bar)
            draw_control(*control);
    if (invalidate_window)
        invalidate(canvas_.get_rect());
}

void skin::carry_controls(const RECT& piece, POINT offset) {
    for (const auto& control : controls_) {
        // The test uses the control's design position and the piece's design rectangle, so a
        // control belongs to the same piece however far both have moved since.
        if (!PtInRect(&piece, centre_of(control->draw_origin)))
            continue;
        // A slider's thumb keeps its place on the track.
        const POINT step{control->hit_origin.left + offset.x - control->hit.left,
                         control->hit_origin.top + offset.y - control->hit.top};
        // Both rectangles move by the same step, measured from where the track stands now. With a
        // design left of 100, an offset of 60 and a track now at 130, the step is 30, and a thumb
        // at 145 goes to 175, still 15 from the start.
        control->hit = moved_by(control->hit, step);
        control->draw = moved_by(control->draw, step);
        update_tool(*control);
    }
}

// The context lives on when the size stays, for those who hold it.
void skin::start_canvas(int width, int height, COLORREF key) {
    key_colour_ = key;
    if (width != canvas_.get_width() || height != canvas_.get_height())
        canvas_.create(width, height);
    canvas_.fill(key);
}

// Without a window this does nothing, so a skin can be composed before its window exists.
void skin::shape_window(bool resize) {
    if (!hwnd_)
        return;
    if (resize && IsIconic(hwnd_)) {
        // A minimised window would take the size for its place in the task bar and come back at its old one.
        WINDOWPLACEMENT place{.length = sizeof place};
        // The placement is read first so that only the right and bottom edges and the show command
        // change. The command keeps a visible window minimised without activating it, and a hidden
        // one hidden.
        GetWindowPlacement(hwnd_, &place);
        place.rcNormalPosition.right = place.rcNormalPosition.left + canvas_.get_width();
        place.rcNormalPosition.bottom = place.rcNormalPosition.top + canvas_.get_height();
        place.showCmd = IsWindowVisible(hwnd_) ? SW_SHOWMINNOACTIVE : SW_HIDE;
        SetWindowPlacement(hwnd_, &place);
    }
    // The size passed here is ignored when SWP_NOSIZE is set, that is for a minimised window or
    // when the caller keeps the size.
    SetWindowPos(hwnd_, nullptr, 0, 0, canvas_.get_width(), canvas_.get_height(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED |
                     (resize && !IsIconic(hwnd_) ? 0 : SWP_NOSIZE));
    // The window owns an outline that it accepts.
    unique_region outline = outline_of(canvas_, key_colour_);
    if (SetWindowRgn(hwnd_, outline.get(), TRUE))
        static_cast<void>(outline.release());
}

// Where grips overlap, the piece added first wins. Pieces without a grip are passed over, which is
// why begin_resize can use the result of grip_of without a test.
const _resize_region* skin::grip_at(POINT point) const {
    if (resizable_)
        for (const _resize_region* piece : resize_regions_)
            if (grip_of(piece->code) && PtInRect(&piece->grip, point))
                return piece;
    return nullptr;
}

void skin::begin_resize(const _resize_region& piece) {
    // With the capture, moves and the release reach this window even when the pointer is outside
    // it.
    SetCapture(hwnd_);
    SetCursor(LoadCursorW(nullptr, grip_of(piece.code)->cursor));
    resize_ = {piece.code, screen_rect_of(hwnd_)};
    toggle_rubber_band(resize_->frame);
}

void skin::continue_resize(POINT point) {
    // The band must be erased at exactly the frame where it was drawn, before the frame changes.
    // The window itself stands still during the drag, so each new frame is worked out from the
    // same starting rectangle.
    toggle_rubber_band(resize_->frame);
    resize_->frame = dragged_frame(screen_rect_of(hwnd_), *grip_of(resize_->grip), point, size_of(design_rect_));
    toggle_rubber_band(resize_->frame);
}

RECT skin::end_resize() {
    // `resize_` is emptied before the capture is released, so a call of on_capture_lost caused by
    // the release finds no resize to end a second time.
    const RECT frame = std::exchange(resize_, std::nullopt)->frame;
    toggle_rubber_band(frame);
    release_capture_of(hwnd_);
    return frame;
}

void skin::finish_resize() {
    const RECT frame = end_resize();
    // The window is moved first, then the canvas, the controls and the outline follow. The
    // messages are sent last, and synchronously, so their receivers find the new layout complete.
    MoveWindow(hwnd_, frame.left, frame.top, width_of(frame), height_of(frame), TRUE);
    refresh_resize_skin(frame, true);
    for (HWND receiver : {hwnd_, owner})
        if (receiver)
            SendMessageW(receiver, msg_skin_resized, width_of(frame), height_of(frame));
}
