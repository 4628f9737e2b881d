/*
 * Puts a ceiling on single allocations and on the whole process. limit_allocations points the
 * malloc, calloc and realloc that the program directory's libraries import from msvcrt.dll at
 * wrappers, which check the size and then call the real function. check_peak_memory applies the
 * same test to the process's peak working set.
 */
#include "tests/stress/memory_limit.h"

#include "tests/kit/files.h"
#include "tests/kit/imports.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <psapi.h>
#include <stdexcept>

namespace {

constexpr std::size_t largest_block = 300 << 20, largest_process = 500 << 20;

void require_at_most(std::size_t bytes, std::size_t limit) {
    if (bytes <= limit)
        return;
    std::printf("Needs %u MiB\n", unsigned(bytes >> 20));
    std::abort();
}

void* limited_malloc(std::size_t size) {
    require_at_most(size, largest_block);
    return std::malloc(size);
}

void* limited_calloc(std::size_t count, std::size_t size) {
    require_at_most(count * size, largest_block);
    return std::calloc(count, size);
}

void* limited_realloc(void* block, std::size_t size) {
    // The size is the block's whole new size, so growing 299 MiB by 2 MiB aborts.
    require_at_most(size, largest_block);
    return std::realloc(block, size);
}

// A library whose import cannot be replaced, reported as std::runtime_error, is passed over.
void replace_if_imported(const std::wstring& library, const char* name, auto* replacement) {
    try {
        kit::replace_import(library.c_str(), L"msvcrt.dll", name, reinterpret_cast<void*>(replacement));
    } catch (const std::runtime_error&) {
    }
}

} // namespace

void limit_allocations() {
    for (const std::wstring& name : kit::names_in(kit::program_path(L""))) {
        if (!name.ends_with(L".dll"))
            continue;
        replace_if_imported(name, "malloc", &limited_malloc);
        replace_if_imported(name, "calloc", &limited_calloc);
        replace_if_imported(name, "realloc", &limited_realloc);
    }
}

void check_peak_memory() {
    PROCESS_MEMORY_COUNTERS memory{};
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
    // The peak never falls, so a check after the work still sees memory already given back.
    require_at_most(memory.PeakWorkingSetSize, largest_process);
}
