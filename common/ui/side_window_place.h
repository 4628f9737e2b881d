// Where a side window of the player opens when it keeps no place of its own. UI thread only.
#pragma once

#include <windows.h>

#include <span>

#include "common/export.h"

// To the right of the player (the main window with its docked list), else to its left, a caption's height below each
// side window that already stands there, and wholly on the work area. Without a main window it stays where it is.
VUMO_API void place_beside_player(HWND window);

// The same for a window of the given size: `player` is the main window and its list, `taken` the top-left corners of
// the other side windows on show, `area` the work area.
VUMO_API POINT side_window_corner(SIZE window, const RECT& player, std::span<const POINT> taken, const RECT& area);
