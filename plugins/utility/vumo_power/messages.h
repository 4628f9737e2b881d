// The window messages of the power manager.
#pragma once

#include <windows.h>

// To the power manager's hidden window, once every awaited event has happened: begin to end the player.
inline constexpr UINT msg_exit = WM_APP + 0x150;
