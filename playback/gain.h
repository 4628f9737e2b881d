// Scaling PCM in place. Results saturate; samples of an unknown width are left alone.
#pragma once

#include "playback/audio_block.h"

void scale_samples(const audio_format& format, audio_block block, double factor);

// Falls in a straight line to silence, over the length or the whole block if that is shorter. The rest is silenced.
void fade_to_silence(const audio_format& format, audio_block block, int length_ms);

// A straight rise from silence that goes on across blocks.
class fade_in_ramp {
public:
    void start(int length_ms);
    void apply(const audio_format& format, audio_block block);

private:
    int length_ms_ = 0;
    std::int64_t frames_done_ = 0;
};
