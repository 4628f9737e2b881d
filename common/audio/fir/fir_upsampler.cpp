/*
 * Interpolates the stored input straight into the long filter's block, filters it there and keeps
 * every `oversample_`-th sample. Input that later blocks still need stays at the front of
 * `in_store_`, where `in_frames_` counts it and `read_pos_` marks the next position in ticks. All
 * channels share these counters, so only next_block() may move them.
 */
#include "common/audio/fir/fir_upsampler.h"

#include <algorithm>

fir_upsampler::fir_upsampler(const fir_params& params, const fir_plan& plan)
    : fir_converter(params), oversample_(plan.oversample),
      interpolator_(plan.polyphase_prototype(params.in_rate, params.in_rate), plan.poly_rate / params.in_rate,
                    plan.poly_rate / plan.fft_rate),
      lowpass_(plan.quality.lowpass(plan.quality.long_filter_taps(plan.fft_rate), params.in_rate / 2, plan.fft_rate, 1),
               params.channels),
      in_frames_(interpolator_.length() / 2 / interpolator_.phases() + 1), out_block_(frames_produced()) {
    // Later blocks start up to one frame into the store.
    in_store_.assign(params.channels, std::vector<float>(in_frames_ + frames_needed() + 1 + polyphase_filter::overrun));
    // The silence before the first input already makes up for the interpolator's delay. What
    // remains is that of the long filter, for example 8191 / 2 / 3 = 1365 frames.
    skip_ = lowpass_.taps() / 2 / oversample_;
}

int fir_upsampler::frames_needed() const {
    // The frames that the block reaches, less those in store. From 44100 to 48000 Hz in best
    // quality the first block needs 401408 / 160 + 1 + 7 - 4, or 2512.
    return int((read_pos_ + block_ticks()) / interpolator_.phases()) + 1 + interpolator_.taps() - in_frames_;
}

std::span<const float> fir_upsampler::convert_channel(int channel, std::span<const float> samples) {
    std::ranges::copy(samples, in_store_[channel].begin() + in_frames_);
    const std::span<float> block = lowpass_.block();
    interpolator_.run(in_store_[channel].data(), read_pos_, block);
    lowpass_.run(channel);

    const std::span<float> output = std::span(out_block_).first(frames_produced());
    for (size_t i = 0; i < output.size(); ++i)
        output[i] = block[out_offset_ + i * oversample_];
    return output;
}

void fir_upsampler::next_block() {
    // This has to come before `read_pos_` moves, as frames_needed() depends on both.
    in_frames_ += frames_needed();
    read_pos_ += block_ticks();
    out_offset_ += frames_produced() * oversample_ - lowpass_.block_size();

    // Taking off 1 keeps `read_pos_` between 1 and phases(). At 401408 with 160 phases, 2508
    // frames have passed and 128 ticks remain.
    const int passed = int((read_pos_ - 1) / interpolator_.phases());
    for (std::vector<float>& store : in_store_)
        std::shift_left(store.begin(), store.begin() + in_frames_, passed);
    in_frames_ -= passed;
    read_pos_ -= int64_t(passed) * interpolator_.phases();
}
