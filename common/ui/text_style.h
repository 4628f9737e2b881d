// How a piece of drawn text looks. A default-constructed style is black text in the system's dialog font.
#pragma once

#include "common/export.h"

#include <windows.h>

#include <string>

VUMO_API std::wstring default_font_face();
VUMO_API int default_font_points();
VUMO_API bool default_font_is_bold();

struct text_style {
    COLORREF colour = 0;
    std::wstring face = default_font_face();
    int points = default_font_points();
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike_out = false;
    // False turns the text by 90 degrees, to be read from the bottom up. Such text is a single line.
    bool horizontal = true;
};

VUMO_API LOGFONTW logfont_of(const text_style& style, HDC dc);

// DrawText on a transparent background, clipped to `box`. Text that is not `smooth` has no blended pixels.
VUMO_API void draw_styled_text(HDC dc, const wchar_t* text, const RECT& box, const text_style& style, unsigned format,
                               bool smooth = true);
