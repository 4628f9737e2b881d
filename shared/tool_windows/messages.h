// The window messages of the tools' shared windows.
#pragma once

#include <windows.h>

// To the work progress window, from its worker: the name of the item in hand, the percentage, the work's end.
inline constexpr UINT msg_work_name = WM_APP + 1;
inline constexpr UINT msg_work_percent = WM_APP + 2;
inline constexpr UINT msg_work_done = WM_APP + 3;
