// The bands of the three sizes of the equalizer, from the lowest to the highest.
#pragma once

#include "shared/equalizer/band_values.h"
#include "shared/equalizer/filter_bank.h"

inline constexpr int most_bands = 61;
// The decibels at either end of a slider: the preamplifier's, then every band's.
inline constexpr band_reach slider_reach{.preamp = 12, .band = 20};

struct labelled_band {
    const wchar_t* label;
    band_coefficients coefficients;
};

// 25 and 31 stay as they are; any other number stands for 61.
int valid_band_count(int count);
std::vector<labelled_band> bands_of(int count);
