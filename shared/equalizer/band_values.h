// The setting of an equalizer, and the form that it has in the settings file.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

// In decibels: the preamplifier, then the bands from the lowest to the highest.
using band_values = std::vector<double>;

// How far the sliders of an equalizer reach either way, in whole decibels.
struct band_reach {
    int preamp;
    int band;
};

// Reads numbers separated by commas. Yields exactly `count` values; those that the text lacks are 0, and so are those
// beyond the sliders' reach, which only a hand-edited file holds.
band_values parse_band_values(std::wstring_view text, size_t count, band_reach reach);
// Whole decibels separated by commas. The fractions are dropped.
std::wstring format_band_values(std::span<const double> values);
