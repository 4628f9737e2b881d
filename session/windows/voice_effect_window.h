// The effect window "이펙트": the user lists effects for the kind of voice chain loaded last, orders them, and ticks
// the ones that run; each change of the ticks rebuilds the chain. It exists at most once, and stores both lists of its
// kind when it closes. UI thread only.
#pragma once

#include <windows.h>

// The window's handle; one that is open already is shown as it is.
HWND open_voice_effect_window(HWND owner);
// Null while none is open.
HWND voice_effect_window();
