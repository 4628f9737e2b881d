// The values of the section "app" that several windows of this library share. Each key is declared once, with its
// default, in the rows of its value here; the windows that keep a value of their own declare its rows themselves.
#pragma once

#include "common/core/app_keys.h"

#include <windows.h>

#include <string>

// The playlist window's place, which it keeps when it is destroyed, and which the main window reads at start.
struct playlist_place {
    static playlist_place load();
    void save() const;

    bool shown = true;
    // All zero when none is stored.
    RECT frame{};
};

// How the playlists draw their rows; the Display page sets it.
struct list_look {
    static list_look load();
    void save() const;

    // Icons before the rows rather than the rows' numbers: the stored text "0" alone asks for icons, and the page
    // writes 0 or 1.
    bool icons = true;
    std::wstring font_face;
    // As stored, which the lists read as a number of points.
    std::wstring font_points;
};

bool rows_show_icons();

// The site that the menu and the About box open; empty for none. Only the user writes it.
std::wstring home_page();
