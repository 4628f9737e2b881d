#include "shared/decoding/noise_shaper.h"

#include <utility>

namespace {

// The weights of the latest errors, newest first.
constexpr float coefficients[] = {2.033f, -2.165f, 1.959f, -1.590f, 0.6149f};

} // namespace

void noise_shaper::dither(std::span<float> samples, int kind) {
    if (kind <= dither_none)
        return;
    for (float& sample : samples)
        sample = kind == dither_rectangle  ? sample - uniform()
                 : kind == dither_triangle ? sample + triangle()
                                           : shape(sample);
}

float noise_shaper::shape(float sample) {
    unsigned index = phase_;
    for (float weight : coefficients)
        sample += weight * errors_[index-- & mask];
    float result = sample + triangle();
    phase_ = (phase_ + 1) & mask;
    errors_[phase_] = sample - result;
    return result;
}

float noise_shaper::uniform() {
    return float(random_() % 32768) / 32767;
}

float noise_shaper::triangle() {
    float value = 2 * uniform() - 1;
    return value - std::exchange(previous_random_, value);
}
