// The processor's settings as the window shows them and the settings file holds them: positions of sliders and indexes
// of menu entries. The engine's gains are derived from these and never the other way round, so nothing drifts.
#pragma once

#include "plugins/dsp/multichannel/layout_choices.h"
#include "plugins/dsp/multichannel/multichannel_settings.h"

struct user_choices {
    // Gains run from +20 dB at position 0 to -20 dB, the compression level the other way.
    static constexpr int gain_centre = 100;
    // Delays are distances, in centimetres from this position.
    static constexpr int delay_centre = 1000;

    using per_speaker = std::array<int, speaker_count>;

    // What is missing or out of range gets its default or its nearest valid value.
    static user_choices load();
    void store() const;

    multichannel_settings to_settings() const;

    int speaker = stereo_choice;
    int resolution = sample_int16;
    int master_gain = gain_centre;
    int voice_gain = gain_centre;
    int surround_gain = gain_centre;
    int lfe_gain = gain_centre;
    int drc_level = gain_centre;
    per_speaker output_gains{gain_centre, gain_centre, gain_centre, gain_centre, gain_centre, gain_centre};
    per_speaker delays{delay_centre, delay_centre, delay_centre, delay_centre, delay_centre, delay_centre};
    bool normalize = false;
    bool channel_normalize = false;
    bool voice_control = true;
    bool surround = true;
    bool delay = false;

    // Not stored: the sample rate by which the delays become samples.
    int delay_rate = 44100;
};

// The switch is stored apart from the choices, because the menu changes it too.
bool load_enabled();
void store_enabled(bool enabled);
