// Texts kept in a library's string table.
#pragma once

#include <windows.h>

#include <string>

#include "common/export.h"

// The text of `id` in `module`'s string table, or an empty text where there is none.
VUMO_API std::wstring load_string(HINSTANCE module, UINT id);
