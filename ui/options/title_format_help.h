#pragma once

#include <windows.h>

// A message box that lists the functions of title formats.
void show_title_format_help(HWND owner);
