// For showing that a loop needs no memory once it is under way.
#pragma once

#include <functional>

namespace kit {

// How often any thread of any library calls `operator new` while `work` runs.
int count_allocations(const std::function<void()>& work);

// How many blocks the process's heap holds. The common controls keep their records there, out of sight of the count
// above.
int live_heap_blocks();

} // namespace kit
