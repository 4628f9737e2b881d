// The window messages of the multichannel library.
#pragma once

#include <windows.h>

// To the multichannel window, from any thread: playback has stopped.
inline constexpr UINT msg_playback_stopped = WM_APP;
