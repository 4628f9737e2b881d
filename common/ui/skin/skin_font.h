#pragma once

#include "common/ui/text_style.h"

// The lettering of a skin's button or text area.
struct skin_font {
    COLORREF text_colour = 0;
    std::wstring face = default_font_face();
    int font_size = default_font_points();
    bool bold = default_font_is_bold();

    text_style style_in(COLORREF colour) const { return {colour, face, font_size, bold}; }
};

enum skin_text_align : int {
    align_left = 0,
    align_centre = 1,
    align_right = 2,
    // Left, and vertically centred; single-line text areas only.
    align_middle = 3,
};
