// Where a window stands and how large it is, as the settings file keeps it between runs, and keeping windows within the
// user's reach. The file keeps a place in one of a few shapes, which older files hold too: the corner as "left,top" in
// one key, the fields of a longer value such as "on,10,20,347,200", or a number under a key of its own for each of
// the corner and the size. UI thread only.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "common/core/config_section.h"
#include "common/core/settings_table.h"
#include "common/export.h"

struct window_place {
    int x = 0, y = 0;
    // Both 0 where the place keeps no size.
    int width = 0, height = 0;

    bool operator==(const window_place&) const = default;
};

// The frame of a window on the screen.
VUMO_API window_place place_of(HWND window);
VUMO_API window_place place_of(const RECT& frame);
VUMO_API RECT frame_of(const window_place& place);

// The corner alone, as "left,top": none unless both are numbers.
VUMO_API std::optional<window_place> corner_in_text(std::wstring_view text);
VUMO_API std::wstring corner_text(const window_place& place);

// The place in the fields of a longer value, from the field `first` on: left, top, width and height. Fields that are
// missing, or no numbers, read as 0, and the numbers are limited to what a window's place or size can be.
VUMO_API window_place place_in_fields(std::wstring_view text, size_t first);
// The place's four fields, as "left,top,width,height".
VUMO_API std::wstring place_fields_text(const window_place& place);

// The shapes as rows of a settings table. A place under a key of its own for each number:
// `place_row::at<&window_place::x>(key, fallback)`, and so on.
using place_row = setting_row<window_place>;
// The corner alone under one key, none where the key holds no two numbers.
using stored_corner = std::optional<window_place>;
VUMO_API setting_row<stored_corner> corner_row(const wchar_t* key);

// Puts the window at the place, with its size where the place has one, and then within reach on a work area.
VUMO_API void put_window_at(HWND window, const window_place& place);

// Of the primary monitor.
VUMO_API RECT work_area();

// The top-left corner for a window: its own while at least 10 pixels of it lie inside `area`, else one at the edge.
VUMO_API POINT reachable_corner(const RECT& window, const RECT& area);

// Any monitor's work area will do. False when the window could stay where it was.
VUMO_API bool keep_on_work_area(HWND window);

VUMO_API void move_window_to(HWND window, POINT corner);
