// For standing between a library and a function that it imports.
#pragma once

#include <winsock2.h>
#include <ws2tcpip.h>

#include <atomic>
#include <cstdint>
#include <string>

namespace kit {

// From now on the loaded library `importer` calls `replacement` in place of the function `name` of `exporter`, also
// where it binds that function only at its first call.
void replace_import(const wchar_t* importer, const wchar_t* exporter, const char* name, void* replacement);

// A disk with this many bytes of room left: `write_to_small_disk`, put in place of WriteFile, writes what fits and then
// fails with ERROR_DISK_FULL. Threads that write at once share the room.
extern std::atomic<std::int64_t> small_disk_room;
BOOL WINAPI write_to_small_disk(HANDLE file, const void* data, DWORD size, DWORD* written, OVERLAPPED* position);

// The same for the files whose path holds `small_folder`; others are written as usual. For a library such as the C
// runtime, through which this program's own files are written too.
extern std::wstring small_folder;
BOOL WINAPI write_to_small_folder(HANDLE file, const void* data, DWORD size, DWORD* written, OVERLAPPED* position);

// A file that stops part way: `held_read`, put in place of ReadFile, reads the first and the last `held_from` bytes of
// the file whose path holds `held_file`, where its header and its tags lie, and waits before the rest until
// `held_reads_may_go`; other files are read as usual.
extern std::wstring held_file;
extern std::int64_t held_from;
extern std::atomic<bool> held_reads_may_go;
// How many reads have waited so.
extern std::atomic<int> reads_held;
BOOL WINAPI held_read(HANDLE file, void* data, DWORD size, DWORD* read, OVERLAPPED* position);

// A slow disk: `held_flush`, put in place of FlushFileBuffers, counts itself in `flushes_held` and waits until
// `held_flushes_may_go`; only for the files whose path holds `held_flush_file`, when that is not empty.
extern std::wstring held_flush_file;
extern std::atomic<bool> held_flushes_may_go;
extern std::atomic<int> flushes_held;
BOOL WINAPI held_flush(HANDLE file);

// A name server that does not answer: `slow_lookup`, put in place of getaddrinfo, counts itself in `lookups_begun` and
// waits until `lookups_may_end`; it then finds every name at 127.0.0.1.
extern std::atomic<bool> lookups_may_end;
extern std::atomic<int> lookups_begun;
int WSAAPI slow_lookup(const char* host, const char* port, const addrinfo* hints, addrinfo** found);

} // namespace kit
