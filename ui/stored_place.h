// Dialogs that open where they were last closed. Each keeps "left,top" under a key of the section "app".
#pragma once

#include <windows.h>

// A value without two numbers leaves the window where it is.
void restore_place(HWND window, const wchar_t* key);
// A minimised window keeps the place stored before.
void store_place(HWND window, const wchar_t* key);
