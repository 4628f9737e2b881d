/*
 * Spreads the input among zeros, filters it with the long low-pass and picks the output from the
 * result with the polyphase filter. Blocks end at different points of the input, the filter and
 * the output, so `stuff_offset_` and `poly_pos_` carry the remainders on. Both must stay as they
 * are until next_block(), since each channel starts from them.
 */
#include "common/audio/fir/fir_downsampler.h"

#include <algorithm>

namespace {

// Kaiser's rules are estimates, and fall about a decibel short in the first lobes of the stop band.
constexpr double margin_db = 3;

// The stop band begins at half the output rate.
std::vector<double> anti_alias_filter(const fir_params& params, const fir_plan& plan) {
    const int taps = plan.quality.long_filter_taps(plan.fft_rate);
    fir_quality stricter = plan.quality;
    stricter.stopband_db += margin_db;
    // Half a transition band below half the output rate. From 48000 to 44100 Hz in best quality
    // the band is about 141 Hz wide, so the cutoff lies near 21980 and the stop band begins at
    // 22050.
    const double cutoff = (params.out_rate - stricter.transition_of_taps(taps, plan.fft_rate)) / 2;
    // The stuffed zeros lower the level by the factor `oversample`, which the gain makes up for.
    return stricter.lowpass(taps, cutoff, plan.fft_rate, plan.oversample);
}

// With a whole ratio, samples are merely picked.
std::vector<double> decimation_filter(const fir_params& params, const fir_plan& plan) {
    return plan.oversample == 1 ? std::vector{1.0} : plan.polyphase_prototype(params.in_rate, plan.fft_rate);
}

} // namespace

fir_downsampler::fir_downsampler(const fir_params& params, const fir_plan& plan)
    : fir_converter(params), oversample_(plan.oversample), lowpass_(anti_alias_filter(params, plan), params.channels),
      decimator_(decimation_filter(params, plan), plan.poly_rate / plan.fft_rate, plan.poly_rate / params.out_rate),
      filtered_(params.channels, std::vector<float>(history() + lowpass_.block_size() + polyphase_filter::overrun)),
      out_block_(frames_produced()) {
    // Each filter delays by about half its length, counted here in ticks. From 48000 to 44100 Hz
    // in best quality that is (8191 * 49 + 1149) / 2 / 160, or 1257 frames.
    const int64_t both_lengths = int64_t(lowpass_.taps()) * decimator_.phases() + decimator_.length();
    skip_ = int(both_lengths / 2 / decimator_.step());
}

int fir_downsampler::frames_produced() const {
    // Counts the positions up to and including block_ticks(). With 401408 ticks and a step of 160
    // that is 2509 frames, and the next block starts at 32. Only the first block starts at 0 and
    // none yields more, so its count is enough for `out_block_`.
    return int((block_ticks() - poly_pos_ + decimator_.step()) / decimator_.step());
}

std::span<const float> fir_downsampler::convert_channel(int channel, std::span<const float> samples) {
    const std::span<float> block = lowpass_.block();
    std::ranges::fill(block, 0.0f);
    for (size_t i = 0; i < samples.size(); ++i)
        block[stuff_offset_ + i * oversample_] = samples[i];
    lowpass_.run(channel);

    std::vector<float>& filtered = filtered_[channel];
    std::copy_n(filtered.begin() + block.size(), history(), filtered.begin());
    // The old end had to move to the front first, as this copy overwrites it.
    std::ranges::copy(block, filtered.begin() + history());
    const std::span<float> output = std::span(out_block_).first(frames_produced());
    decimator_.run(filtered.data(), poly_pos_, output);
    return output;
}

void fir_downsampler::next_block() {
    stuff_offset_ += frames_needed() * oversample_ - lowpass_.block_size();
    poly_pos_ += int64_t(frames_produced()) * decimator_.step() - block_ticks();
}
