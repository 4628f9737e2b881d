/*
 * Mixes audio one block at a time: measure the input, move the gains, apply the matrix, measure
 * the output, pull back an overload, update the meters. The matrix overwrites the block, so the
 * input has to be measured first. `gain` and `compress_gain` carry over, so a reduction made for
 * one block still holds when the next begins.
 */
#include "common/audio/channel_mixer.h"

#include "common/audio/denormal_guard.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace {

constexpr int block_samples = channel_mixer::block_samples;
// At 512 samples a block this is 96000 samples, or two seconds at 48 kHz.
constexpr double release_blocks = 187.5;
constexpr float lowest_gain = 0.1f;

// The peak of each row, in frame order.
channel_mixer::per_speaker measure_peaks(const float* block, int channels) {
    channel_mixer::per_speaker peaks{};
    // A NaN sample is passed over, because std::max keeps its first argument when the comparison
    // fails.
    for (int channel = 0; channel < channels; ++channel)
        for (float sample : std::span(block + channel * block_samples, block_samples))
            peaks[channel] = std::max(peaks[channel], std::abs(sample));
    return peaks;
}

} // namespace

void channel_mixer::mix(float* block) {
    denormal_guard no_denormals;
    const per_speaker in_peaks = measure_peaks(block, in_layout.channels());
    update_gains(std::ranges::max(in_peaks));
    apply_matrix(block);
    const per_speaker out_peaks = measure_peaks(block, out_layout.channels());
    contain_overload(block, std::ranges::max(out_peaks));

    for (int channel = 0; channel < in_layout.channels(); ++channel) {
        const int position = in_layout.order[channel];
        in_levels[position] = std::max(in_levels[position], in_peaks[channel] / in_layout.level * in_gains[position]);
    }
    for (int channel = 0; channel < out_layout.channels(); ++channel) {
        const int position = out_layout.order[channel];
        // These peaks were taken before the overload was contained, so the meter can show more
        // than 1.
        out_levels[position] = std::max(out_levels[position], out_peaks[channel] / out_layout.level);
    }
}

void channel_mixer::reset_levels() {
    in_levels = {};
    out_levels = {};
    gain = master;
}

void channel_mixer::update_gains(float input_peak) {
    release_rate = std::max(release_rate, 1.0f);
    // The default rate gives a factor of about 1.031 per block, or 0.27 dB.
    const double rise = std::pow(release_rate, 1 / release_blocks);
    if (auto_gain && !gain_hold)
        gain = std::min(float(gain * rise), master);

    // With `compress_power` 10 the exponent is -0.4, so a peak at a tenth of full scale asks for a
    // gain of about 2.5.
    if (!compress) {
        compress_gain = 1;
        return;
    }
    // Silence has no level to compress towards: following it would take the gain to infinity or to zero for good.
    const float wanted = float(std::pow(double(input_peak) / in_layout.level, -0.4 * std::log10(compress_power)));
    if (input_peak > 0 && std::isnormal(wanted))
        compress_gain = std::min(float(compress_gain * rise), wanted);
}

void channel_mixer::apply_matrix(float* block) const {
    const float scale = float(double(compress_gain) * out_layout.level * gain / in_layout.level);
    // Each output draws on all the inputs, so the rows are collected here before `block` is
    // overwritten.
    float mixed[speaker_count][block_samples];
    for (int out = 0; out < out_layout.channels(); ++out) {
        std::ranges::fill(mixed[out], 0.0f);
        for (int in = 0; in < in_layout.channels(); ++in) {
            const int from = in_layout.order[in], to = out_layout.order[out];
            const float weight = matrix[from][to] * out_gains[to] * in_gains[from];
            for (int i = 0; i < block_samples; ++i)
                mixed[out][i] += weight * block[in * block_samples + i];
        }
    }
    for (int out = 0; out < out_layout.channels(); ++out)
        for (int i = 0; i < block_samples; ++i)
            block[out * block_samples + i] = scale * mixed[out][i];
}

void channel_mixer::contain_overload(float* block, float output_peak) {
    const float level = out_layout.level;
    if (output_peak <= level)
        return;
    // The samples already contain `gain`, so only the ratio of new to old is applied. From a
    // `gain` of 1, a peak of twice full scale halves the block; at 20 times, the floor of 0.1
    // leaves twice full scale for the clamp to cut.
    float reduction = 1;
    if (auto_gain) {
        const float reduced_gain = std::max(gain * (level / output_peak), lowest_gain);
        reduction = reduced_gain / gain;
        gain = reduced_gain;
    }
    for (float& sample : std::span(block, out_layout.channels() * block_samples))
        sample = std::clamp(sample * reduction, -level, level);
}
