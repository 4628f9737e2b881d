/*
 * Covers rectangles with pieces of images at their original scale, by repeating and trimming them,
 * never stretching. The nine-slice crosses three row bands with three column bands and tiles each
 * of the nine results.
 */
#include "common/ui/control_art.h"

#include <algorithm>
#include <array>

#include "common/ui/dib.h"
#include "common/ui/window.h"

namespace {

constexpr int corner_width = 9;
constexpr int corner_height = 6;
constexpr int middle_size = 6;

// One of the three columns or rows of a nine-slice: where it goes and where it comes from.
struct band {
    int target_start, target_end, source_start, source_size;
};

std::array<band, 3> bands(int start, int end, int image_size, int corner) {
    // For a target of 0 to 100, an image size of 30 and a corner of 9, the middle fills 9 to 91
    // from source 12 to 18, and the last corner fills 91 to 100 from 21. The middle is empty in a
    // target under 18, where the last corner overlaps the first.
    return {{{start + corner, end - corner, (image_size - middle_size) / 2, middle_size},
             {start, std::min(start + corner, end), 0, corner},
             {end - corner, end, image_size - corner, corner}}};
}

} // namespace

void tile_piece(HDC dc, const RECT& target, const dib& image, const RECT& piece) {
    const LONG width = width_of(piece), height = height_of(piece);
    // A step of zero or less would keep the loops below from ending.
    if (width <= 0 || height <= 0)
        return;
    for (LONG y = target.top; y < target.bottom; y += height)
        for (LONG x = target.left; x < target.right; x += width)
            BitBlt(dc, x, y, std::min(width, target.right - x), std::min(height, target.bottom - y), image.get_memdc(),
                   piece.left, piece.top, SRCCOPY);
}

void draw_nine_slice(HDC dc, const RECT& target, const dib& image) {
    for (const band& row : bands(target.top, target.bottom, image.get_height(), corner_height))
        for (const band& column : bands(target.left, target.right, image.get_width(), corner_width))
            tile_piece(dc, {column.target_start, row.target_start, column.target_end, row.target_end}, image,
                       rect_at(column.source_start, row.source_start, column.source_size, row.source_size));
}

dib copy_of(const dib* image) {
    return image ? image->copy() : dib();
}

void show_hand_cursor() {
    SetCursor(LoadCursorW(nullptr, IDC_HAND));
}
