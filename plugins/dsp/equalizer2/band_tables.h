// The bands of the three sizes of the equalizer, from the lowest to the highest.
#pragma once

#include "shared/equalizer/filter_bank.h"

inline constexpr int most_bands = 61;

struct labelled_band {
    const wchar_t* label;
    band_coefficients coefficients;
};

// 25 and 31 stay as they are; any other number stands for 61.
int valid_band_count(int count);
std::vector<labelled_band> bands_of(int count);
