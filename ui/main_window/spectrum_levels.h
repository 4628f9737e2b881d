// The heights of the main window's bars: the loudness of consecutive slices of a block of audio.
#pragma once

#include "contracts/audio_format.h"

#include <cstddef>
#include <span>
#include <vector>

inline constexpr int full_level = 100;

// -35 dB and less give 0, and full scale gives `full_level`. All are 0 for a format that is not shown.
std::vector<int> spectrum_levels(const audio_format& format, std::span<const std::byte> block, int bar_count);
