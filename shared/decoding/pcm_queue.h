// Decoded samples on their way out of an input, converted to the resolution that it delivers.
#pragma once

#include "common/audio/sample_type.h"
#include "shared/decoding/noise_shaper.h"

#include <vector>

class pcm_queue {
public:
    explicit pcm_queue(sample_index resolution = sample_int16, int dither = dither_none)
        : resolution_(resolution), dither_(dither) {}

    // All take interleaved samples. Floats lie within plus and minus 1; integers reach a wider format unchanged.
    void append(std::span<const float> samples);
    void append(std::span<const std::int16_t> samples);
    // The upper `bits` bits hold the sample.
    void append(std::span<const std::int32_t> samples, int bits);

    std::size_t size() const { return end_ - begin_; }
    // Both return the number of bytes, which is less when the queue holds less.
    std::size_t take(void* destination, std::size_t bytes);
    std::size_t drop(std::size_t bytes);

private:
    template <class Integer>
    void append_integers(std::span<const Integer> samples, int bits);
    template <class Source>
    void append_scaled(std::span<const Source> samples, float factor);
    std::byte* extend(std::size_t samples);

    sample_index resolution_;
    int dither_;
    noise_shaper shaper_;
    std::vector<float> scaled_;
    std::vector<std::byte> bytes_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
};
