// The about box: the program's version, its history and the credits.
#pragma once

#include <windows.h>

// Modal.
void show_about_dialog(HWND owner);
