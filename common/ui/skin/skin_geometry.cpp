#include "common/ui/skin/skin_geometry.h"

#include "common/ui/window.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

std::vector<RECT> opaque_runs(const dib& picture, COLORREF key) {
    const BYTE key_bytes[] = {GetBValue(key), GetGValue(key), GetRValue(key)};
    std::vector<RECT> runs;
    for (int y = 0; y < picture.get_height(); ++y) {
        const BYTE* pixel = picture.get_row(y);
        bool in_run = false;
        for (int x = 0; x < picture.get_width(); ++x, pixel += sizeof key_bytes) {
            const bool opaque = std::memcmp(pixel, key_bytes, sizeof key_bytes) != 0;
            if (opaque && in_run)
                ++runs.back().right;
            else if (opaque)
                runs.push_back({x, y, x + 1, y + 1});
            in_run = opaque;
        }
    }
    return runs;
}

// How far the two ends of a piece move along one axis.
struct shift {
    int start = 0;
    int end = 0;
};

RECT shifted(const RECT& rect, shift across, shift down) {
    return {rect.left + across.start, rect.top + down.start, rect.right + across.end, rect.bottom + down.end};
}

enum class row { top, middle, bottom, none };
enum class column { left, stretching, right, insert };

struct cell {
    row in_row;
    column in_column;
};

cell cell_of(piece_code code) {
    if (code >= piece_top_left && code <= piece_bottom_right)
        return {static_cast<row>(code / 3), static_cast<column>(code % 3)};
    switch (code) {
    case piece_top_insert:
        return {row::top, column::insert};
    case piece_centre_insert:
        return {row::middle, column::insert};
    case piece_bottom_insert:
        return {row::bottom, column::insert};
    default:
        return {row::none, column::left};
    }
}

shift shift_of(row in_row, int growth) {
    return {in_row == row::bottom ? growth : 0, in_row == row::middle || in_row == row::bottom ? growth : 0};
}

shift shift_of(column in_column, int growth, int share, bool after_insert) {
    switch (in_column) {
    case column::stretching:
        return after_insert ? shift{share, growth} : shift{0, share};
    case column::right:
        return {growth, growth};
    case column::insert:
        return {share, share};
    default:
        return {};
    }
}

int thumb_size(const skin_scroll& slider) {
    return lies_flat(slider) ? width_of(slider.draw) : height_of(slider.draw);
}

int travel_of(const skin_scroll& slider) {
    return std::max(0, (lies_flat(slider) ? width_of(slider.hit) : height_of(slider.hit)) - thumb_size(slider));
}

std::int64_t range_of(const skin_scroll& slider) {
    return std::max<std::int64_t>(0, std::int64_t{slider.maximum} - slider.minimum);
}

} // namespace

unique_region outline_of(const dib& picture, COLORREF key) {
    const std::vector<RECT> runs = opaque_runs(picture, key);
    const RGNDATAHEADER header{sizeof header, RDH_RECTANGLES, static_cast<DWORD>(runs.size()), 0, picture.get_rect()};
    const auto run_bytes = std::as_bytes(std::span(runs));
    std::vector<std::byte> data(sizeof header + run_bytes.size());
    std::memcpy(data.data(), &header, sizeof header);
    std::ranges::copy(run_bytes, data.begin() + sizeof header);
    return unique_region(ExtCreateRegion(nullptr, data.size(), reinterpret_cast<const RGNDATA*>(data.data())));
}

void lay_out_pieces(std::span<_resize_region* const> pieces, SIZE growth) {
    const int sharers = std::ranges::count(pieces, piece_top, &_resize_region::code);
    const int share = growth.cx / std::max(sharers, 1);
    bool after_insert[4] = {};
    for (_resize_region* piece : pieces) {
        const auto [in_row, in_column] = cell_of(piece->code);
        bool& row_has_insert = after_insert[static_cast<int>(in_row)];
        const shift down = shift_of(in_row, growth.cy);
        piece->layout = shifted(piece->layout_origin, shift_of(in_column, growth.cx, share, row_has_insert), down);
        row_has_insert |= in_column == column::insert;

        // The grip of an edge spans the whole edge, so it takes all of the growth.
        piece->grip = piece->grip_origin;
        if (grip_of(piece->code) && !IsRectEmpty(&piece->grip))
            piece->grip = shifted(piece->grip, shift_of(in_column, growth.cx, growth.cx, false), down);
    }
}

bool carries_controls(piece_code code) {
    const auto [in_row, in_column] = cell_of(code);
    return (in_row == row::top || in_row == row::bottom) && in_column != column::stretching;
}

const resize_grip* grip_of(piece_code code) {
    static const resize_grip grips[] = {
        {.cursor = IDC_SIZENWSE, .left = true, .top = true},
        {.cursor = IDC_SIZENS, .top = true},
        {.cursor = IDC_SIZENESW, .top = true, .right = true},
        {.cursor = IDC_SIZEWE, .left = true},
        {},
        {.cursor = IDC_SIZEWE, .right = true},
        {.cursor = IDC_SIZENESW, .left = true, .bottom = true},
        {.cursor = IDC_SIZENS, .bottom = true},
        {.cursor = IDC_SIZENWSE, .right = true, .bottom = true},
    };
    return code >= piece_top_left && code <= piece_bottom_right && code != piece_centre ? &grips[code] : nullptr;
}

RECT dragged_frame(const RECT& window, const resize_grip& grip, POINT pointer, SIZE smallest) {
    RECT frame = window;
    if (grip.left)
        frame.left = std::min(window.left + pointer.x, window.right - smallest.cx);
    if (grip.top)
        frame.top = std::min(window.top + pointer.y, window.bottom - smallest.cy);
    if (grip.right)
        frame.right = window.left + std::max(pointer.x, smallest.cx);
    if (grip.bottom)
        frame.bottom = window.top + std::max(pointer.y, smallest.cy);
    return frame;
}

int thumb_offset_for_position(const skin_scroll& slider) {
    const std::int64_t range = range_of(slider);
    if (range == 0)
        return 0;
    const auto steps = std::clamp<std::int64_t>(std::int64_t{slider.position} - slider.minimum, 0, range);
    return (slider.forward ? steps : range - steps) * travel_of(slider) / range;
}

int thumb_offset_for_pointer(const skin_scroll& slider, POINT pointer) {
    const int along = lies_flat(slider) ? pointer.x - slider.hit.left : pointer.y - slider.hit.top;
    return std::clamp(along - thumb_size(slider) / 2, 0, travel_of(slider));
}

int position_for_thumb_offset(const skin_scroll& slider, int offset, bool round_to_nearest) {
    const std::int64_t travel = travel_of(slider), range = range_of(slider);
    const std::int64_t steps = travel ? (2 * offset * range + (round_to_nearest ? travel : 0)) / (2 * travel) : 0;
    return slider.minimum + (slider.forward ? steps : range - steps);
}
