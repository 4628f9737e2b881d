/*
 * Moves a position like a mass on a damped spring towards each sample, and `setup` must come
 * first, as zero stiffness gives silence.
 */
#include "common/audio/lowpass_filter.h"

#include "common/audio/denormal_guard.h"

#include <cmath>
#include <numbers>

void lowpass_filter::setup(float frequency, float q, int samplerate) {
    const double d = std::cos(frequency * 2 * std::numbers::pi / samplerate) - 1;
    stiffness_ = -2 * d;
    damping_ = (std::sqrt(-2 * d * d * d) + q * d) / (q * d);
    position_ = velocity_ = 0;
}

void lowpass_filter::run(float* samples, int count, const channel_layout& layout) {
    denormal_guard no_denormals;
    const sample_range range = range_of(layout.index);
    for (int i = 0; i < count; ++i) {
        velocity_ += (samples[i] - position_) * stiffness_;
        position_ += velocity_;
        velocity_ *= damping_;
        // Only the output is limited; the state goes on from the unlimited position.
        samples[i] = float(range.limit(position_));
    }
}
