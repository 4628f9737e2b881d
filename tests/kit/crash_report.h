#pragma once

namespace kit {

// Makes a crash on any thread print its stack and end the process with a failure.
void report_crashes();

} // namespace kit
