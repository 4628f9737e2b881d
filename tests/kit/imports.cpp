#include "tests/kit/imports.h"

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string>

namespace kit {

namespace {

void overwrite(BYTE* entry, void* replacement) {
    DWORD protection;
    VirtualProtect(entry, sizeof(void*), PAGE_READWRITE, &protection);
    std::memcpy(entry, &replacement, sizeof replacement);
    VirtualProtect(entry, sizeof(void*), protection, &protection);
}

// A function that the library binds at its first call, bound or not yet. MinGW's linker leaves the image's directory
// entry of these imports empty, so their descriptors are found by the name of the library that they load.
bool replace_delayed_import(BYTE* base, const IMAGE_NT_HEADERS& headers, const wchar_t* exporter, const char* name,
                            void* replacement) {
    std::string library;
    for (const wchar_t* letter = exporter; *letter; ++letter)
        library.push_back(char(*letter));
    const DWORD image_size = headers.OptionalHeader.SizeOfImage;
    const auto inside = [&](DWORD rva, DWORD size) { return rva && rva < image_size && size <= image_size - rva; };
    const auto names = [&](DWORD rva, const std::string& wanted) {
        return inside(rva, DWORD(wanted.size() + 1)) &&
               lstrcmpiA(reinterpret_cast<const char*>(base + rva), wanted.c_str()) == 0;
    };
    const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(&headers);
    for (WORD index = 0; index < headers.FileHeader.NumberOfSections; ++index, ++section) {
        const DWORD start = section->VirtualAddress, end = start + section->Misc.VirtualSize;
        for (DWORD at = start; at + sizeof(IMAGE_DELAYLOAD_DESCRIPTOR) <= end; at += sizeof(DWORD)) {
            IMAGE_DELAYLOAD_DESCRIPTOR descriptor;
            std::memcpy(&descriptor, base + at, sizeof descriptor);
            if (descriptor.Attributes.AllAttributes != 1 || !names(descriptor.DllNameRVA, library) ||
                !inside(descriptor.ImportAddressTableRVA, sizeof(void*)) ||
                !inside(descriptor.ImportNameTableRVA, sizeof(IMAGE_THUNK_DATA)))
                continue;
            const auto* thunk = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + descriptor.ImportNameTableRVA);
            BYTE* entry = base + descriptor.ImportAddressTableRVA;
            for (; thunk->u1.AddressOfData; ++thunk, entry += sizeof(void*))
                if (!IMAGE_SNAP_BY_ORDINAL(thunk->u1.Ordinal) &&
                    names(DWORD(thunk->u1.AddressOfData) + offsetof(IMAGE_IMPORT_BY_NAME, Name), name)) {
                    overwrite(entry, replacement);
                    return true;
                }
        }
    }
    return false;
}

// The path is read whole, however deep the checkout lies.
std::wstring path_of(HANDLE file) {
    std::wstring path(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(file, path.data(), DWORD(path.size()), 0);
    if (length >= path.size()) {
        path.resize(length + 1);
        length = GetFinalPathNameByHandleW(file, path.data(), DWORD(path.size()), 0);
    }
    path.resize(length < path.size() ? length : 0);
    return path;
}

} // namespace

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
        overwrite(entry, replacement);
        return;
    }
    if (replace_delayed_import(base, *headers, exporter, name, replacement))
        return;
    throw std::runtime_error(std::string("the library does not import ") + name);
}

std::atomic<std::int64_t> small_disk_room;

BOOL WINAPI write_to_small_disk(HANDLE file, const void* data, DWORD size, DWORD* written, OVERLAPPED* position) {
    std::int64_t room = small_disk_room;
    DWORD fitting = 0;
    do
        fitting = DWORD(std::clamp<std::int64_t>(room, 0, size));
    while (!small_disk_room.compare_exchange_weak(room, room - fitting));
    const bool succeeded = WriteFile(file, data, fitting, written, position);
    if (fitting < size)
        SetLastError(ERROR_DISK_FULL);
    return succeeded && fitting == size;
}

std::wstring small_folder;

BOOL WINAPI write_to_small_folder(HANDLE file, const void* data, DWORD size, DWORD* written, OVERLAPPED* position) {
    return small_folder.empty() || path_of(file).find(small_folder) == std::wstring::npos
               ? WriteFile(file, data, size, written, position)
               : write_to_small_disk(file, data, size, written, position);
}

std::wstring held_file;
std::int64_t held_from;
std::atomic<bool> held_reads_may_go = true;
std::atomic<int> reads_held = 0;

BOOL WINAPI held_read(HANDLE file, void* data, DWORD size, DWORD* read, OVERLAPPED* position) {
    if (!held_reads_may_go && !held_file.empty() && path_of(file).find(held_file) != std::wstring::npos) {
        LARGE_INTEGER at{}, end{};
        if (position)
            at.QuadPart = LONGLONG(ULONGLONG(position->OffsetHigh) << 32 | position->Offset);
        else
            SetFilePointerEx(file, {}, &at, FILE_CURRENT);
        GetFileSizeEx(file, &end);
        if (at.QuadPart + size > held_from && at.QuadPart < end.QuadPart - held_from)
            ++reads_held;
        while (at.QuadPart + size > held_from && at.QuadPart < end.QuadPart - held_from && !held_reads_may_go)
            Sleep(10);
    }
    return ReadFile(file, data, size, read, position);
}

std::wstring held_flush_file;
std::atomic<bool> held_flushes_may_go = false;
std::atomic<int> flushes_held = 0;

BOOL WINAPI held_flush(HANDLE file) {
    if (!held_flush_file.empty() && path_of(file).find(held_flush_file) == std::wstring::npos)
        return FlushFileBuffers(file);
    ++flushes_held;
    while (!held_flushes_may_go)
        Sleep(10);
    return FlushFileBuffers(file);
}

std::atomic<bool> lookups_may_end = false;
std::atomic<int> lookups_begun = 0;

int WSAAPI slow_lookup(const char*, const char* port, const addrinfo* hints, addrinfo** found) {
    // The system's own, since this program's imports may be the ones replaced.
    static const auto system_lookup = reinterpret_cast<decltype(&getaddrinfo)>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ws2_32.dll"), "getaddrinfo")));
    ++lookups_begun;
    while (!lookups_may_end)
        Sleep(10);
    return system_lookup("127.0.0.1", port, hints, found);
}

} // namespace kit
