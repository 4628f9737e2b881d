/*
 * Counts allocations by swapping the C++ runtime's import of malloc for a counting wrapper, and
 * counts live blocks by walking the process's heap.
 */
#include "tests/kit/allocations.h"

#include "tests/kit/imports.h"

#include <windows.h>

#include <atomic>
#include <cstdlib>

namespace kit {
namespace {

std::atomic<int> allocations;

void* counting_malloc(size_t size) {
    ++allocations;
    return std::malloc(size);
}

// The shared C++ runtime, and so every `operator new`, reaches malloc through its imports.
bool install_counter() {
    replace_import(L"libstdc++-6.dll", L"msvcrt.dll", "malloc", reinterpret_cast<void*>(&counting_malloc));
    return true;
}

} // namespace

int count_allocations(const std::function<void()>& work) {
    // The first call installs the counter for good; the static keeps later calls from doing so
    // again.
    [[maybe_unused]] static const bool installed = install_counter();
    const int before = allocations;
    work();
    return allocations - before;
}

int live_heap_blocks() {
    const HANDLE heap = GetProcessHeap();
    int count = 0;
    // Other threads must not change the heap during the walk.
    HeapLock(heap);
    for (PROCESS_HEAP_ENTRY entry{}; HeapWalk(heap, &entry);)
        count += (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0;
    HeapUnlock(heap);
    return count;
}

} // namespace kit
