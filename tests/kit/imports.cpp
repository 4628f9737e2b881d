#include "tests/kit/imports.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace kit {

void replace_import(const wchar_t* importer, const wchar_t* exporter, const char* name, void* replacement) {
    auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(importer));
    if (!base)
        throw std::runtime_error("the importing library is not loaded");
    const auto* headers =
        reinterpret_cast<IMAGE_NT_HEADERS*>(base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IAT];
    const auto original = reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(exporter), name));
    // The linker aligns the table to four bytes only.
    BYTE* const table = base + imports.VirtualAddress;
    for (BYTE* entry = table; original && entry < table + imports.Size; entry += sizeof(void*)) {
        if (std::memcmp(entry, &original, sizeof original) != 0)
            continue;
        DWORD protection;
        VirtualProtect(entry, sizeof(void*), PAGE_READWRITE, &protection);
        std::memcpy(entry, &replacement, sizeof replacement);
        VirtualProtect(entry, sizeof(void*), protection, &protection);
        return;
    }
    throw std::runtime_error(std::string("the library does not import ") + name);
}

std::int64_t small_disk_room;

BOOL WINAPI write_to_small_disk(HANDLE file, const void* data, DWORD size, DWORD* written, OVERLAPPED* position) {
    const DWORD fitting = DWORD(std::min<std::int64_t>(size, small_disk_room));
    small_disk_room -= fitting;
    const bool succeeded = WriteFile(file, data, fitting, written, position);
    if (fitting < size)
        SetLastError(ERROR_DISK_FULL);
    return succeeded && fitting == size;
}

} // namespace kit
