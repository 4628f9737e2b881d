// Where things are in the taskbar's notification area, in screen coordinates. Each has a guess to fall back on.
#pragma once

#include <windows.h>

// The icon that `owner` added under `icon_id`.
RECT tray_icon_rect(HWND owner, UINT icon_id);

// Where a window that goes into the tray is seen to go.
RECT tray_area();
