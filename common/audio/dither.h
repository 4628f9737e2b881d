#pragma once

#include "common/export.h"

#include <array>
#include <cstdint>

// Converts one channel between the representations of `sample_index`, adding noise where bits are lost. Unlike `dsp`
// it maps full scale onto full scale. An object carries one channel's noise state and belongs to one thread at a time.
class VUMO_API dither {
public:
    enum dither_type : int { dither_none, dither_rectangle, dither_triangle, dither_shaped };

    dither() { reset(); }

    // Forgets the past, and seeds the noise from `rand`, so that channels get unrelated noise.
    void reset();
    // Reads every `stride`th sample of `src` and writes `count` consecutive ones.
    void apply(dither_type type, const void* src, int src_index, void* dst, int dst_index, unsigned count,
               unsigned stride);

private:
    static constexpr int BUF_SIZE = 8;
    static constexpr int BUF_MASK = BUF_SIZE - 1;
    // The weights of the errors, the most recent first.
    static constexpr std::array<float, 5> SHAPED_BS{2.033f, -2.165f, 1.959f, -1.59f, 0.6149f};

    template <typename From, typename To>
    void convert(dither_type type, const From* src, To* dst, unsigned count, unsigned stride);

    // Each takes a value in the target's scale and answers the value to round.
    float no_dither(float value);
    float rectangle_dither(float value);
    float triangle_dither(float value);
    float shaped_dither(float value);

    float uniform_noise();
    double high_passed_noise();

    int position_;
    float previous_noise_;
    std::array<float, BUF_SIZE> errors_;
    uint32_t random_state_;
};
