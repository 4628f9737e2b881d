// File lists and text on the system's clipboard. User-interface thread only.
#pragma once

#include <windows.h>

#include <span>
#include <string>
#include <vector>

#include "common/export.h"

// Both are false when the clipboard did not take the data.
VUMO_API bool copy_files_to_clipboard(HWND owner, std::span<const std::wstring> paths);
VUMO_API bool copy_text_to_clipboard(HWND owner, const std::wstring& text);

// Empty when the clipboard holds no file list, or is in another program's hands.
VUMO_API std::vector<std::wstring> files_on_clipboard(HWND owner);
