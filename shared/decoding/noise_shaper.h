// The dither that decoders add to samples before these are rounded. One unit is one step of the integer format.
#pragma once

#include <array>
#include <random>
#include <span>

// Higher numbers mean shaped too.
enum dither_kind : int { dither_none, dither_rectangle, dither_triangle, dither_shaped };

class noise_shaper {
public:
    void dither(std::span<float> samples, int kind);
    float shape(float sample);

private:
    float uniform();
    float triangle();

    static constexpr unsigned mask = 7;

    std::minstd_rand random_;
    unsigned phase_ = 0;
    float previous_random_ = 0;
    std::array<float, mask + 1> errors_{};
};
