// An audio format in the terms of the system's sound interfaces.
#pragma once

#include "contracts/audio_format.h"

#include <windows.h>

#include <mmreg.h>

// The `type` of AC-3 bursts, which travel as 16-bit stereo but must reach the receiver unchanged.
inline constexpr int ac3_bursts = WAVE_FORMAT_DOLBY_AC3_SPDIF;

// False for a format that describes no audio at all.
bool is_well_formed(const audio_format& format);
// Equal but for the channel mask, which is no reason to reopen a device.
bool same_samples(const audio_format& a, const audio_format& b);

WAVEFORMATEXTENSIBLE to_wave_format(const audio_format& format);

// The bytes of 4096 frames.
int chunk_size(const audio_format& format);
// The bytes of a ring of that length: whole chunks, and at least one.
int ring_size(const audio_format& format, int milliseconds);
