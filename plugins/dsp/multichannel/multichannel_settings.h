// How the multichannel processor mixes. Gains are linear, and arrays are indexed by `speaker`.
#pragma once

#include "common/audio/channel_mixer.h"

struct multichannel_settings {
    static constexpr int delay_steps_per_sample = 50;

    channel_layout output_layout;
    // A gain that the limiter has lowered stays low.
    bool normalize = false;
    // No output sums to more than 1.
    bool channel_normalize = false;
    // Let the surround gain act on the difference of a stereo pair, and the voice gain on its sum.
    bool surround = true;
    bool voice_control = true;
    float master_gain = 1;
    float voice_gain = 1;
    float surround_gain = 1;
    float lfe_gain = 1;
    channel_mixer::per_speaker output_gains{1, 1, 1, 1, 1, 1};
    // The strength of dynamic range compression; 1 is none.
    float drc_level = 1;
    bool delay = false;
    // In fiftieths of a sample.
    std::array<int, speaker_count> delays{};
};
