#pragma once

#include <cstdint>

// A packed little-endian 24-bit sample.
struct int24_t {
    int24_t() = default;
    // Keeps the low 24 bits.
    constexpr explicit int24_t(int32_t value) : bytes{uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16)} {}
    constexpr operator int32_t() const { return int8_t(bytes[2]) << 16 | bytes[1] << 8 | bytes[0]; }

    uint8_t bytes[3];
};
static_assert(sizeof(int24_t) == 3);
