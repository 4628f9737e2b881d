/*
 * Queues interleaved input, cuts it into blocks and drives the subclass's filters channel by
 * channel. feed() converts as many full blocks as the queue holds and leaves the rest for later,
 * while finish() fills up with silence. The order within a block is frames_needed(),
 * convert_channel() for each channel and then next_block(), because all channels must see the same
 * positions.
 */
#include "common/audio/fir/fir_converter.h"

#include "common/audio/denormal_guard.h"
#include "common/audio/fir/fir_downsampler.h"
#include "common/audio/fir/fir_upsampler.h"

#include <algorithm>

std::unique_ptr<fir_converter> create_fir_converter(const fir_params& params) {
    const std::optional<fir_plan> plan = plan_fir_conversion(params);
    if (!plan)
        return nullptr;
    // Equal rates have no plan, so what is not an increase here is a decrease.
    if (params.in_rate < params.out_rate)
        return std::make_unique<fir_upsampler>(params, *plan);
    return std::make_unique<fir_downsampler>(params, *plan);
}

void fir_converter::feed(const double* samples, int count) {
    input_.insert(input_.end(), samples, samples + std::max(count, 0));
    run(false);
}

void fir_converter::finish() {
    run(true);
}

double fir_converter::pending_seconds() const {
    // Both queues count samples of all channels, hence the division by the channels.
    return (double(input_.size()) / params_.in_rate + double(output_.size()) / params_.out_rate) / params_.channels;
}

void fir_converter::run(bool end) {
    denormal_guard no_denormals;
    size_t consumed = 0;
    // At the end a partly filled block still answers a count, so another block of pure silence
    // follows it. That one pushes out the filters' delay, answers 0 and ends the loop.
    while (size_t taken = process_block(std::span(input_).subspan(consumed), end))
        consumed += taken;
    input_.erase(input_.begin(), input_.begin() + consumed);
}

size_t fir_converter::process_block(std::span<const double> samples, bool end) {
    const size_t channels = params_.channels, needed = frames_needed();
    const size_t taken = std::min(needed, samples.size() / channels);
    if (taken < needed && !end)
        return 0;
    total_in_ += taken;
    one_channel_.assign(needed, 0);

    const size_t output_start = output_.size();
    int produced = 0, kept = 0;
    for (size_t channel = 0; channel < channels; ++channel) {
        for (size_t i = 0; i < taken; ++i)
            one_channel_[i] = float(samples[i * channels + channel]);
        const std::span<const float> converted = convert_channel(int(channel), one_channel_);
        produced = int(converted.size());
        kept = frames_to_keep(produced, end);
        output_.resize(output_start + kept * channels);
        for (int i = 0; i < kept; ++i)
            output_[output_start + i * channels + channel] = converted[skip_ + i];
    }
    next_block();
    // The delay may outlast a block: with 3000 frames to skip and 2000 produced, nothing is kept
    // and 1000 remain to skip.
    skip_ = std::max(skip_ - produced, 0);
    total_out_ += kept;
    return taken * channels;
}

int fir_converter::frames_to_keep(int produced, bool end) const {
    constexpr int end_margin = 2;
    int64_t kept = produced - skip_;
    // `total_in_` already counts this block and `total_out_` does not yet. After 48000 frames at
    // 48000 Hz, at most 44100 + 2 frames leave at 44100 Hz.
    if (end)
        kept = std::min(kept, total_in_ * params_.out_rate / params_.in_rate + end_margin - total_out_);
    return int(std::max<int64_t>(kept, 0));
}
