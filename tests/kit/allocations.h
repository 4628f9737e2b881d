// For showing that a loop needs no memory once it is under way.
#pragma once

#include <functional>

namespace kit {

// How often any thread of any library calls `operator new` while `work` runs.
int count_allocations(const std::function<void()>& work);

} // namespace kit
