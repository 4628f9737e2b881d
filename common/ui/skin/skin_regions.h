// The images from which a skin composes its window.
#pragma once

#include "common/ui/dib.h"

#include <memory>

// An image placed in the window. Controls and statics that are added on it use the image's coordinates.
struct _region {
    // Gives the size of the part that is shown, which starts at the image's top-left corner.
    RECT rect;
    POINT pos;
    std::unique_ptr<dib> image;
};

// How a piece follows the size of its window. The corners, and the top and bottom inserts, carry the controls on them.
enum piece_code : int {
    piece_top_left = 0,
    piece_top = 1,
    piece_top_right = 2,
    piece_left = 3,
    piece_centre = 4,
    piece_right = 5,
    piece_bottom_left = 6,
    piece_bottom = 7,
    piece_bottom_right = 8,
    // An insert keeps its width, between two stretching pieces that share the growth.
    piece_top_insert = 9,
    piece_centre_insert = 12,
    piece_bottom_insert = 13,
};

// A piece of a resizable window, tiled into a rectangle that moves or stretches. The builder gives the rectangles for
// the design size: `{.code = piece_top, .source = strip, .grip = edge}`.
struct _resize_region {
    piece_code code = piece_top_left;
    // In the image of the skin's first region.
    RECT source{};
    // In the window; the skin keeps these two up to date.
    RECT layout = source;
    RECT grip{};
    // For add_resize_region_ex: a second part of the image, laid over the first as if it stood at `source2_pos`.
    RECT source2{};
    POINT source2_pos{};

    RECT layout_origin{};
    RECT grip_origin{};
    dib image;
};
