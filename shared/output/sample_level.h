// Volume and fades, applied to the samples themselves.
#pragma once

#include "contracts/audio_format.h"

#include <cstddef>
#include <cstdint>
#include <span>

// Copies samples at a volume in thousandths; integers are truncated toward zero. `to` may be `from`. Other widths than
// 16, 24 and 32 bits are only ever silenced.
void copy_at_volume(const audio_format& format, int volume, std::span<const std::byte> from, std::byte* to);

// A gain that falls evenly from 1 to 0 and stays there, over consecutive pieces of audio.
class fade_ramp {
public:
    fade_ramp(const audio_format& format, int milliseconds);

    void apply(std::span<std::byte> piece);

private:
    audio_format format_;
    int64_t fade_frames_;
    int64_t fade_count_ = 0;
};
