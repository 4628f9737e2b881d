// Saving a list under a name that the user chose.
#pragma once

#include "contracts/list_info.h"

#include <span>

// Writes the format that the extension names, with paths relative to the file's folder where possible. False, with an
// existing file left as it was, for any other extension and when the file cannot be written.
bool save_playlist(const std::wstring& path, std::span<list_info* const> entries);
