#include "skin/dialog_frames.h"

#include "common/ui/window.h"
#include "contracts/skin_ids.h"
#include "skin/sheets.h"

#include <algorithm>

namespace {

using id = dialog_frame_control;

void add_pieces(skinned_window& frame) {
    frame.add_pieces({
        {piece_top_left, {0, 0, 151, 50}},
        {piece_top, {151, 0, 158, 50}},
        {piece_top_right, {158, 0, 297, 50}},
        {piece_left, {0, 50, 151, 59}},
        {piece_centre, {151, 50, 158, 59}},
        {piece_right, {158, 50, 297, 59}},
        {piece_bottom_left, {0, 59, 151, 96}},
        {piece_bottom, {151, 59, 158, 96}},
        {piece_bottom_right, {158, 59, 297, 96}},
    });
}

// Replaces the caption, and returns the box in which it stands.
RECT write_caption(skinned_window& frame, int frame_width, const wchar_t* caption) {
    const RECT box = rect_at(11, 5, frame_width - 32, 15);
    frame.piece(piece_top).image.draw_tile(frame.get_dc(), box.left, box.top, width_of(box), height_of(box));
    // The minimize button lies within the box, and the text stops short of it.
    const skin_control* minimize = frame.get_control(id::minimize);
    const int right = minimize ? std::min(box.right, minimize->draw.left) : box.right;
    dib(right - box.left, height_of(box))
        .draw_text(frame.get_dc(), box.left, box.top, caption, {.colour = RGB(255, 255, 255), .bold = true},
                   DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    frame.refresh_control(id::minimize);
    return box;
}

} // namespace

skin* dialog_frames::create(HWND dialog, const RECT& rect, const wchar_t* caption, bool minimize) {
    auto frame = std::make_unique<skinned_window>(dialog, false);
    const _region* region = frame->add_sheet(skin_sheet::dialog_frame, dialog_frame_sheet::design);
    add_pieces(*frame);
    frame->create_resize_skin(colour_key, dialog_frame_sheet::design, true);
    if (minimize)
        frame->add_buttons(region, {{id::minimize, L"최소화", dialog_frame_sheet::minimize}});
    frame->add_buttons(region, {{id::close, L"닫기", dialog_frame_sheet::close}});
    frame->delete_backup_image();
    frame->refresh_resize_skin(rect, true);
    write_caption(*frame, frame->get_canvas().get_width(), caption);
    return frames_.emplace_back(std::move(frame)).get();
}

void dialog_frames::destroy(skin* frame) {
    const auto found = std::ranges::find(frames_, frame, &std::unique_ptr<skinned_window>::get);
    if (found == frames_.end())
        return;
    // Out of the list first: the end of a skin sends messages, whose handlers may come back here.
    const auto ending = std::move(*found);
    frames_.erase(found);
}

void dialog_frames::draw_caption(skin* frame, HWND dialog, const wchar_t* caption) {
    const auto found = std::ranges::find(frames_, frame, &std::unique_ptr<skinned_window>::get);
    if (found == frames_.end())
        return;
    const RECT box = write_caption(**found, client_rect_of(dialog).right, caption);
    InvalidateRect(dialog, &box, FALSE);
}
