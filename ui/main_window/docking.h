// The geometry of windows that dock to the main window.
#pragma once

#include <windows.h>

// The top-left corner for a window that is about to take the place `proposed`: drawn to a near edge of `main`.
POINT snapped_corner(const RECT& proposed, const RECT& main);

// Whether the two lie edge to edge.
bool is_docked(const RECT& window, const RECT& main);
