#pragma once

#include "common/audio/channel_layout.h"

// A resonant second-order low-pass, for deriving a missing LFE channel. It filters one channel, on one thread.
class VUMO_API lowpass_filter {
public:
    // Also clears the state.
    void setup(float frequency, float q, int samplerate);
    // Filters in place, and limits the result to what the layout's samples can hold.
    void run(float* samples, int count, const channel_layout& layout);

private:
    double position_ = 0;
    double velocity_ = 0;
    double stiffness_ = 0;
    double damping_ = 0;
};
