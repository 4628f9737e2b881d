// Keeping windows within the user's reach.
#pragma once

#include <windows.h>

// Of the primary monitor.
RECT work_area();

// The top-left corner for a window: its own while at least 10 pixels of it lie inside `area`, else one at the edge.
POINT reachable_corner(const RECT& window, const RECT& area);

// Any monitor's work area will do. False when the window could stay where it was.
bool keep_on_work_area(HWND window);

void move_window_to(HWND window, POINT corner);
