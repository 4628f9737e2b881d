/*
 * Turns a session's input into mixed output, block by block. `configure` must come before
 * `process`: it copies the settings into the mixer and the delay lines, and starts everything
 * afresh when the format changes. `process` then takes each full block through LFE derivation,
 * mixing, cross-fading and delays, and collects the result in `output_`.
 */
#include "plugins/dsp/multichannel/multichannel_stream.h"

#include "common/audio/denormal_guard.h"

#include <algorithm>
#include <utility>

namespace {

constexpr float lfe_cut_off_hz = 120;
constexpr float lfe_q = 0.9f;
constexpr float lfe_share = 0.3f;
constexpr float surround_share = 0.6f;

} // namespace

void multichannel_stream::configure(const channel_layout& input, int rate, const multichannel_settings& settings,
                                    bool drc) {
    // Set before `reconfigure`, so the new master gain is already in place when `reset_levels`
    // runs.
    mixer_.master = settings.master_gain;
    // A new or restarted stream has a rate of 0, which differs from any real rate and so forces
    // the reset.
    if (input != input_ || rate != rate_ || settings.output_layout != mixer_.out_layout)
        reconfigure(input, settings.output_layout, rate);

    mixer_.gain_hold = settings.normalize;
    mixer_.stereo_side_control = settings.surround;
    mixer_.stereo_mid_control = settings.voice_control;
    mixer_.centre_level = settings.voice_gain;
    mixer_.surround_level = surround_share * settings.surround_gain;
    mixer_.lfe_level = settings.lfe_gain;
    mixer_.out_gains = settings.output_gains;
    mixer_.compress = drc;
    mixer_.compress_power = settings.drc_level;
    // Called once layouts, levels and output gains are set, so the matrix can reflect this block's
    // values.
    mixer_.build_mix_matrix(settings.channel_normalize);

    std::array<int, speaker_count> samples = settings.delays;
    // Whole samples only, cut towards zero: 145 fiftieths give 2 samples, and -145 give -2.
    for (int& delay : samples)
        delay /= multichannel_settings::delay_steps_per_sample;
    delays_.set_enabled(settings.delay);
    delays_.set_delays(samples);
}

void multichannel_stream::reconfigure(const channel_layout& input, const channel_layout& output, int rate) {
    input_ = input;
    rate_ = rate;
    blocks_.reset();
    lfe_filter_.setup(lfe_cut_off_hz, lfe_q, rate);
    delays_.clear();
    mixer_.reset_levels();
    mixer_.in_layout = input;
    mixer_.out_layout = output;
    // `derives_lfe` compares `input_` with the mixer's output layout, so both must be set by now.
    // Only the mixer's copy gains the channel; `input_` still describes the real data. For stereo
    // input the LFE becomes row 2.
    if (derives_lfe()) {
        mixer_.in_layout.layout += layout_lfe;
        mixer_.in_layout.channel_mask |= 1 << speaker_lfe;
        mixer_.in_layout.order[input.channels()] = speaker_lfe;
    }
}

std::span<std::byte> multichannel_stream::process(std::span<const std::byte> input) {
    // Decaying filter tails can reach denormal numbers, which are very slow on many processors.
    denormal_guard no_denormals;
    const channel_layout& output_layout = mixer_.out_layout;
    output_.clear();
    while (blocks_.fill(input, input_)) {
        if (derives_lfe())
            derive_lfe(blocks_.block());
        mixer_.mix(blocks_.block());
        // After mixing, the block holds the output's channels, so the remaining steps use the
        // output layout.
        blocks_.cross_fade(output_layout.channels());
        delays_.process(blocks_.block(), output_layout);
        blocks_.emit(output_layout, output_);
    }
    return output_;
}

void multichannel_stream::derive_lfe(float* block) {
    constexpr int row_length = channel_mixer::block_samples;
    const int channels = input_.channels();
    // The block stores one row per channel; the derived row follows the last real one.
    float* lfe = block + channels * row_length;
    for (int i = 0; i < row_length; ++i) {
        float sum = 0;
        for (int channel = 0; channel < channels; ++channel)
            sum += block[channel * row_length + i];
        // The average, scaled down: channels at 0.5 and 0.1 give 0.3 * 0.3 = 0.09.
        lfe[i] = sum / channels * lfe_share;
    }
    lfe_filter_.run(lfe, row_length, input_);
}

channel_mixer::per_speaker multichannel_stream::read_meters() {
    return std::exchange(mixer_.out_levels, {});
}
