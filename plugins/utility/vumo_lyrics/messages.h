// The window messages of the lyrics library.
#pragma once

#include <windows.h>

// To the library's message window, from the thread that reports a played track: show its lyrics.
inline constexpr UINT msg_auto_show = WM_APP + 1;
