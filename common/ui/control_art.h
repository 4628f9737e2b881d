#pragma once

#include <windows.h>

#include "common/export.h"

class dib;

// What the controls draw themselves with.

// The bitmap resources of vumo_common.
enum common_bitmap : unsigned {
    bitmap_button_normal = 102,
    bitmap_button_over = 103,
    bitmap_button_down = 104,
    bitmap_slider_thumb = 105,
    bitmap_slider_fill = 106,
    bitmap_slider_channel = 107,
    bitmap_splitter = 108,
    bitmap_vscroll_thumb = 110,
    bitmap_hscroll_thumb = 111,
    bitmap_vscroll_channel = 112,
    bitmap_hscroll_channel = 113,
    bitmap_scroll_down = 114,
    bitmap_scroll_left = 115,
    bitmap_scroll_right = 116,
    bitmap_scroll_up = 117,
};

inline constexpr COLORREF black_color = RGB(0, 0, 0);
inline constexpr COLORREF white_color = RGB(255, 255, 255);
inline constexpr COLORREF hot_text_color = RGB(0, 0, 255);

// Repeats a piece of an image over a rectangle, from the rectangle's top-left corner on.
VUMO_API void tile_piece(HDC dc, const RECT& target, const dib& image, const RECT& piece);

// Covers a rectangle with an image's 9 x 6 corners, and with tiles from the middle of its edges and of its centre.
VUMO_API void draw_nine_slice(HDC dc, const RECT& target, const dib& image);

// A 24-bit copy, or an empty image for null.
VUMO_API dib copy_of(const dib* image);

VUMO_API void show_hand_cursor();
