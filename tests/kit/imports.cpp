#include "tests/kit/imports.h"

#include <windows.h>

#include <algorithm>
#include <span>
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
    const std::span entries(reinterpret_cast<void**>(base + imports.VirtualAddress), imports.Size / sizeof(void*));
    const auto original = reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(exporter), name));
    const auto entry = std::ranges::find(entries, original);
    if (!original || entry == entries.end())
        throw std::runtime_error(std::string("the library does not import ") + name);

    DWORD protection;
    VirtualProtect(&*entry, sizeof(void*), PAGE_READWRITE, &protection);
    *entry = replacement;
    VirtualProtect(&*entry, sizeof(void*), protection, &protection);
}

} // namespace kit
