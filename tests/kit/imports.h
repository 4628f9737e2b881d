// For standing between a library and a function that it imports.
#pragma once

#include <windows.h>

#include <cstdint>

namespace kit {

// From now on the loaded library `importer` calls `replacement` in place of the function `name` of `exporter`, also
// where it binds that function only at its first call.
void replace_import(const wchar_t* importer, const wchar_t* exporter, const char* name, void* replacement);

// A disk with this many bytes of room left: `write_to_small_disk`, put in place of WriteFile, writes what fits and then
// fails with ERROR_DISK_FULL.
extern std::int64_t small_disk_room;
BOOL WINAPI write_to_small_disk(HANDLE file, const void* data, DWORD size, DWORD* written, OVERLAPPED* position);

} // namespace kit
