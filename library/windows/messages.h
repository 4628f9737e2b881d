// The window messages that the library's windows post to themselves when work on another thread has ended.
#pragma once

#include <windows.h>

// A radio directory window: a fetch has ended.
inline constexpr UINT msg_fetched = WM_APP + 0x140;
