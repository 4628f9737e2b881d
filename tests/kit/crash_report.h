#pragma once

#include <atomic>

namespace kit {

// Makes a crash on any thread print its stack and end the process with a failure, and lets the launcher ask for the
// stacks of all threads before it kills a test that timed out.
void report_crashes();
// Prints the stacks of all threads and ends the process with a failure once the counter has stood still for that long.
void report_hang(const std::atomic<int>& progress, int patience_ms);

} // namespace kit
