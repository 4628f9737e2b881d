#pragma once

// From now on the process aborts, with its stack, when a library of the program directory asks for a block that no
// small file can justify. Memory that is merely reserved would not show in the process's size.
void limit_allocations();

// Aborts when the process has ever been far larger than it starts.
void check_peak_memory();
