// The window messages of the audio CD library's windows.
#pragma once

#include <windows.h>

// To the CDDB lookup window, from its worker: the lookup has ended; several albums match, so the user chooses.
inline constexpr UINT msg_lookup_done = WM_APP + 1;
inline constexpr UINT msg_choose_album = WM_APP + 2;
