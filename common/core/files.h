// Small operations on whole files, all by wide path. To write one, see file_replacement.h.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "common/core/handles.h"
#include "common/export.h"

// True for a folder too.
VUMO_API bool file_exists(const std::wstring& path);

// Leaves others free to write, replace or delete the file. Empty on failure.
VUMO_API unique_handle open_for_reading(const std::wstring& path);

// The file's bytes; nothing when it is missing, cannot be read to its end or is larger than `size_limit`.
VUMO_API std::optional<std::string> read_file(const std::wstring& path, std::size_t size_limit = 512 << 20);

// Renames a file that could not be understood to "name.broken" (then "name.broken2", ...), so that saving anew does
// not destroy it. True when `path` is free afterwards.
VUMO_API bool set_file_aside(const std::wstring& path);
