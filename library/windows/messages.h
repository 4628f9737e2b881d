// The window messages that the library's windows post to themselves when work on another thread has ended.
#pragma once

#include <windows.h>

// The album list: the library's tracks have been copied.
inline constexpr UINT msg_tracks_arrived = WM_APP + 0x101;
// The search window: a search has ended.
inline constexpr UINT msg_search_done = WM_APP + 0x102;
// A radio directory window: a fetch has ended.
inline constexpr UINT msg_fetched = WM_APP + 0x140;
// A radio directory window: more of the fetched stations go into the list.
inline constexpr UINT msg_fill_rows = WM_APP + 0x141;
