// One encoded stream, fed frame by frame. Made by a writer when its first block arrives, and ended before the writer
// closes its file.
#pragma once

#include "plugins/encoder/family/encoded_output.h"

class frame_encoder {
public:
    virtual ~frame_encoder() = default;

    // The sample frames that each call of `encode` takes.
    virtual int frame_length() const = 0;
    // One frame of interleaved samples in 16-bit scale (±32767), in the channel order of WAVE files. The last frame of
    // a stream is padded with silence: `audio_frames` says how much of it is audio. Failures go to `out`.
    virtual void encode(const float* samples, int audio_frames, encoded_output& out) = 0;
    // Delivers what the encoder still holds once the last frame has gone in.
    virtual void finish(encoded_output& out) = 0;
};
