// One session's way through the multichannel processor: it derives a missing LFE channel, mixes, and delays the
// speakers. The output lags by 256 frames, and comes in multiples of them. There is no lock.
#pragma once

#include "common/audio/lowpass_filter.h"
#include "common/audio/overlapped_blocks.h"
#include "plugins/dsp/multichannel/delay_lines.h"
#include "plugins/dsp/multichannel/multichannel_settings.h"

class multichannel_stream {
public:
    // Starts again from silence when a layout or the rate differs from the last call's.
    void configure(const channel_layout& input, int rate, const multichannel_settings& settings, bool drc);
    // Makes the next `configure` start again in any case.
    void restart() { rate_ = 0; }
    // Lifts a gain that the limiter has lowered.
    void set_current_gain(float gain) { mixer_.gain = gain; }
    // Valid until the next call.
    std::span<std::byte> process(std::span<const std::byte> input);
    // The highest output levels since the last reading, 1 being full scale.
    channel_mixer::per_speaker read_meters();

private:
    void reconfigure(const channel_layout& input, const channel_layout& output, int rate);
    bool derives_lfe() const { return !input_.has(speaker_lfe) && mixer_.out_layout.has(speaker_lfe); }
    void derive_lfe(float* block);

    channel_layout input_;
    int rate_ = 0;
    overlapped_blocks blocks_;
    lowpass_filter lfe_filter_;
    channel_mixer mixer_;
    delay_lines delays_;
    std::vector<std::byte> output_;
};
