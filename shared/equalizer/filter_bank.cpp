/*
 * Runs each sample through parallel second-order filters and mixes their weighted outputs with the
 * dry sample. set_values turns decibels into weights and a preamplifier factor; process converts
 * the block to floats in chunks, calls filter on each channel and writes the chunk back. Every
 * channel has its own history, which lasts from block to block, so blocks have to come in order.
 */
#include "shared/equalizer/filter_bank.h"

#include "common/audio/denormal_guard.h"
#include "common/audio/dsp.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

constexpr float dry_share = 0.25f;
constexpr float make_up_gain = 3.5f;
constexpr int chunk_frames = 256;

// Flat gives 0, and a moderate cut a negative weight, which subtracts the band from the dry sound:
// 10 dB yield about 0.4, -10 dB about -0.2.
float band_weight(double decibels) {
    return float((0.000999999 * decibels + 0.03) * decibels);
}

float preamp_factor(double decibels) {
    return float((0.00279033 * decibels + 0.0932471) * decibels + 1);
}

} // namespace

// Rounds up to whole groups: 10 bands take 3, and band 9 sits in lane 1 of group 2. Lanes without
// a band stay zero and add nothing to the sum.
filter_bank::filter_bank(std::span<const band_coefficients> bands)
    : groups_((bands.size() + lane_count - 1) / lane_count) {
    for (size_t band = 0; band < bands.size(); ++band) {
        band_group& group = groups_[band / lane_count];
        group.beta[band % lane_count] = bands[band].beta;
        group.alpha[band % lane_count] = bands[band].alpha;
        group.gamma[band % lane_count] = bands[band].gamma;
    }
    for (channel_state& channel : channels_)
        channel.outputs.resize(groups_.size());
}

void filter_bank::set_values(std::span<const double> values) {
    preamp_ = preamp_factor(values[0]);
    for (size_t band = 0; band + 1 < values.size(); ++band)
        groups_[band / lane_count].weight[band % lane_count] = band_weight(values[band + 1]);
}

void filter_bank::clear_history() {
    for (channel_state& channel : channels_) {
        channel.input = {};
        std::ranges::fill(channel.outputs, group_history{});
    }
}

void filter_bank::process(void* data, int bytes, const audio_format& format) {
    const sample_index index = sample_index_of(format);
    if (!data || index == sample_none || format.channels < 1 || format.channels > max_channels)
        return;
    follow_format(format);

    denormal_guard no_denormals;
    float samples[chunk_frames * max_channels];
    auto* chunk = static_cast<std::byte*>(data);
    // Bytes after the last whole frame stay as they are: 1030 bytes of 4-byte frames make chunks
    // of 256 frames and 1.
    for (int frames_left = bytes / format.frame_size(); frames_left > 0; frames_left -= chunk_frames) {
        const int frames = std::min(frames_left, chunk_frames);
        const int chunk_bytes = frames * format.frame_size();
        dsp::read_audio_chunk(index, chunk, samples, chunk_bytes);
        for (float* frame = samples; frame < samples + frames * format.channels; frame += format.channels)
            for (int channel = 0; channel < format.channels; ++channel)
                frame[channel] = filter(frame[channel], channels_[channel]);
        dsp::write_audio_chunk(index, samples, chunk, chunk_bytes);
        chunk += chunk_bytes;
    }
}

void filter_bank::follow_format(const audio_format& format) {
    // Taking over the mask first keeps a change of mask alone from clearing the history.
    format_.mask = format.mask;
    if (format_ != format)
        clear_history();
    format_ = format;
}

inline float filter_bank::filter(float sample, channel_state& channel) const {
    // One NaN or infinity in a damaged file would otherwise circle in the filters for good.
    if (!std::isfinite(sample))
        sample = 0;
    const float input = sample * preamp_;
    // input[1] is still x[n-2] here; the history moves on only afterwards.
    const float difference = input - channel.input[1];
    channel.input = {input, channel.input[0]};

    lanes sum{};
    group_history* past = channel.outputs.data();
    for (const band_group& group : groups_) {
        const lanes output = group.alpha * difference + group.gamma * (*past)[0] - group.beta * (*past)[1];
        *past = {output, (*past)[0]};
        sum += output * group.weight;
        ++past;
    }
    // The dry part bypasses the preamplifier, which therefore acts only through the bands.
    return ((sum[0] + sum[1]) + (sum[2] + sum[3]) + dry_share * sample) * make_up_gain;
}
