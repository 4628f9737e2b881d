// The text areas, pictures and progress bars of a skin. A builder fills a record and hands it to skin::add_static,
// which turns `rect` from the coordinates of the region's image into those of the window.
#pragma once

#include "common/ui/dib.h"
#include "common/ui/skin/skin_font.h"

enum skin_static_type : int {
    static_line = 0,
    static_paragraph = 1,
    // Made from a skin_progress: `position` is the frame's colour, `minimum` and `maximum` the x and y margins.
    static_framed_text = 2,
    // `text` is the path of a picture file.
    static_picture = 3,
    static_horizontal_progress = 4,
    static_vertical_progress = 5,
};

// Leaves a progress bar's colour to the system.
inline constexpr COLORREF automatic_colour = 0xFF000000;

struct skin_static {
    virtual ~skin_static() = default;

    skin_static_type type = static_line;
    unsigned id = 0;
    RECT rect{};
    bool visible = true;
    // A tooltip needs both this flag and a text of two characters or more.
    bool has_tooltip = false;
    std::wstring tooltip_text;

    // What the region shows under `rect`; drawn to erase the static.
    dib background;
};

struct skin_text : skin_static, skin_font {
    static constexpr std::size_t longest_text = 999;

    std::wstring text;
    skin_text_align text_align = align_left;
};

struct skin_progress : skin_text {
    skin_progress() {
        type = static_horizontal_progress;
        text_colour = automatic_colour;
    }

    int position = 0;
    int minimum = 0;
    int maximum = 100;
    COLORREF fill_colour = automatic_colour;
    // `colour_key` lets the background show.
    COLORREF empty_colour = automatic_colour;
    // Shows `text`, or without one the percentage.
    bool show_text = true;
    // Tiled over the filled part, which otherwise is a gradient.
    RECT bar_src{};

    dib bar_image;
};
