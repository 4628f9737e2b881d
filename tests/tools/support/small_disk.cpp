// A full disk for the converter program, which writes its files in a process of its own. Named as the encoder
// library, this stands in for the TTA library: when the program takes its writer from here, every write that the TTA
// and common libraries make takes from VUMO_SMALL_DISK_ROOM bytes, and a write beyond them fails as on a full disk.
// The libraries that a program loads at its start see nothing here and let it go again.
#include "tests/kit/imports.h"

#include <windows.h>

#include <cwchar>
#include <stdexcept>

namespace {

using get_component_function = void*(void* host, HINSTANCE instance, const wchar_t* path);

void fill_the_disk() {
    wchar_t room[32] = {};
    if (!GetEnvironmentVariableW(L"VUMO_SMALL_DISK_ROOM", room, DWORD(std::size(room))))
        return;
    kit::small_disk_room = std::wcstoll(room, nullptr, 10);
    for (const wchar_t* library : {L"vumo_tta.dll", L"vumo_common.dll"})
        try {
            kit::replace_import(library, L"kernel32.dll", "WriteFile",
                                reinterpret_cast<void*>(&kit::write_to_small_disk));
        } catch (const std::runtime_error&) {
        }
}

} // namespace

// The program's start passes its host; the converter program's own look for a writer passes none.
extern "C" __declspec(dllexport) void* vumo_get_component(void* host, HINSTANCE, const wchar_t*) {
    if (host)
        return nullptr;
    HMODULE tta = GetModuleHandleW(L"vumo_tta.dll");
    auto* entry = tta ? reinterpret_cast<get_component_function*>(
                            reinterpret_cast<void*>(GetProcAddress(tta, "vumo_get_component")))
                      : nullptr;
    if (!entry)
        return nullptr;
    fill_the_disk();
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(tta, path, MAX_PATH);
    return entry(nullptr, tta, path);
}
