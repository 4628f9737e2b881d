// Groups of a skin's records. The records themselves are added to the skin as usual, and belong to it.
#pragma once

#include "common/ui/skin/skin_controls.h"
#include "common/ui/skin/skin_statics.h"

#include <vector>

// A button with a caption of one or two lines. It posts no command.
struct skin_list_item : skin_button {
    skin_list_item() { type = control_list_item; }

    std::wstring title;
    std::wstring subtitle;
    COLORREF normal_colour = 0;
    COLORREF hover_colour = 0;
    COLORREF checked_colour = 0;
    int margin_x = 0;
    int margin_y = 0;
};

// A click checks one item and unchecks the others.
struct skin_list_control {
    bool visible = true;
    std::vector<skin_list_item*> items;
};

// Shown, hidden and refreshed together.
struct skin_list_detail {
    bool visible = true;
    std::vector<skin_static*> statics;
    std::vector<skin_control*> controls;
};
