// The arithmetic of skins: outlines, the layout of pieces, grips and slider tracks. Needs no window.
#pragma once

#include "common/core/handles.h"
#include "common/ui/skin/skin_controls.h"
#include "common/ui/skin/skin_regions.h"

#include <span>
#include <vector>

constexpr bool is_set(const RECT& rect) {
    return rect.left || rect.top || rect.right || rect.bottom;
}

constexpr POINT centre_of(const RECT& rect) {
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

constexpr RECT moved_by(const RECT& rect, POINT offset) {
    return {rect.left + offset.x, rect.top + offset.y, rect.right + offset.x, rect.bottom + offset.y};
}

// The pixels of a 24-bit picture that differ from `key`.
unique_region outline_of(const dib& picture, COLORREF key);

// Sets `layout` and `grip` of every piece for a window that exceeds its design size by `growth`.
void lay_out_pieces(std::span<_resize_region* const> pieces, SIZE growth);
bool carries_controls(piece_code code);

struct resize_grip {
    const wchar_t* cursor;
    bool left, top, right, bottom;
};

// Null for a piece by which the window cannot be resized.
const resize_grip* grip_of(piece_code code);
// Where the window would stand with the grip at `pointer`, which is relative to the window's origin.
RECT dragged_frame(const RECT& window, const resize_grip& grip, POINT pointer, SIZE smallest);

inline bool lies_flat(const skin_scroll& slider) {
    return slider.type == control_horizontal_slider;
}

// A thumb's offset is its distance from the start of the track.
int thumb_offset_for_position(const skin_scroll& slider);
int thumb_offset_for_pointer(const skin_scroll& slider, POINT pointer);
int position_for_thumb_offset(const skin_scroll& slider, int offset, bool round_to_nearest);
