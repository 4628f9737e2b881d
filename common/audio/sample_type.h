#pragma once

#include "common/audio/int24.h"
#include "contracts/audio_format.h"

// The index by which the sample kernels select a representation.
enum sample_index : int { sample_none = -1, sample_int16, sample_int24, sample_int32, sample_float };

constexpr sample_index sample_index_of(const audio_format& format) {
    switch (format.bits) {
    case 16:
        return sample_int16;
    case 24:
        return sample_int24;
    case 32:
        return format.type == audio_format::ieee_float ? sample_float : sample_int32;
    default:
        return sample_none;
    }
}

// Calls `action` with a value of the type that stores the representation, or not at all when there is none.
template <typename Action>
constexpr void with_sample_type(int index, Action action) {
    switch (index) {
    case sample_int16:
        return action(int16_t{});
    case sample_int24:
        return action(int24_t{});
    case sample_int32:
        return action(int32_t{});
    case sample_float:
        return action(float{});
    }
}

// Bytes per sample; 0 for no representation.
constexpr int sample_size(int index) {
    int size = 0;
    with_sample_type(index, [&](auto sample) { size = sizeof sample; });
    return size;
}

struct sample_range {
    double lowest;
    double highest;

    // NaN becomes the lowest value.
    constexpr double limit(double value) const {
        double raised = value > lowest ? value : lowest;
        return raised < highest ? raised : highest;
    }
};

template <typename Sample>
constexpr sample_range range_of_sample{-1, 1};
template <>
inline constexpr sample_range range_of_sample<int16_t>{-32768, 32767};
template <>
inline constexpr sample_range range_of_sample<int24_t>{-8388608, 8388607};
template <>
inline constexpr sample_range range_of_sample<int32_t>{-2147483648.0, 2147483647};

// What a representation can hold; only zero for no representation.
constexpr sample_range range_of(int index) {
    sample_range range{};
    with_sample_type(index, [&](auto sample) { range = range_of_sample<decltype(sample)>; });
    return range;
}
