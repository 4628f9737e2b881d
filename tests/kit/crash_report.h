#pragma once

#include <atomic>

namespace kit {

// Makes a crash on any thread print its stack and end the process with a failure.
void report_crashes();
// Does the same, with the stacks of all threads, once the counter has stood still for that long.
void report_hang(const std::atomic<int>& progress, int patience_ms);

} // namespace kit
