#include "tests/kit/allocations.h"

#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>

namespace kit {
namespace {

std::atomic<int> allocations;

void* counting_malloc(size_t size) {
    ++allocations;
    return std::malloc(size);
}

// The entry through which the shared C++ runtime, and so every `operator new`, reaches malloc.
void** malloc_import() {
    auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(L"libstdc++-6.dll"));
    const auto* headers =
        reinterpret_cast<IMAGE_NT_HEADERS*>(base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IAT];
    const auto wanted = reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"msvcrt.dll"), "malloc"));
    auto** entries = reinterpret_cast<void**>(base + imports.VirtualAddress);
    for (size_t i = 0; i < imports.Size / sizeof(void*); ++i)
        if (entries[i] == wanted)
            return &entries[i];
    throw std::runtime_error("the C++ runtime does not import malloc");
}

bool install_counter() {
    void** entry = malloc_import();
    DWORD protection;
    VirtualProtect(entry, sizeof *entry, PAGE_READWRITE, &protection);
    *entry = reinterpret_cast<void*>(&counting_malloc);
    return VirtualProtect(entry, sizeof *entry, protection, &protection);
}

} // namespace

int count_allocations(const std::function<void()>& work) {
    [[maybe_unused]] static const bool installed = install_counter();
    const int before = allocations;
    work();
    return allocations - before;
}

} // namespace kit
