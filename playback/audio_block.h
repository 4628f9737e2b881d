// A stretch of PCM that belongs to someone else, and conversions between its size and its length.
#pragma once

#include "contracts/audio_format.h"

#include <cstddef>
#include <cstdint>
#include <span>

using audio_block = std::span<std::byte>;

inline audio_block block_at(void* data, int bytes) {
    return data && bytes > 0 ? audio_block(static_cast<std::byte*>(data), bytes) : audio_block();
}

// The size as the contracts count it.
inline int size_of(audio_block block) {
    return static_cast<int>(block.size());
}

constexpr bool is_playable(const audio_format& format) {
    return format.channels > 0 && format.samplerate > 0 && format.bits >= 8;
}

// Whether the samples have the same meaning; the speaker mask may differ.
constexpr bool same_layout(const audio_format& a, const audio_format& b) {
    return a.type == b.type && a.channels == b.channels && a.samplerate == b.samplerate && a.bits == b.bits;
}

constexpr std::int64_t frames_in_ms(const audio_format& format, std::int64_t milliseconds) {
    return (milliseconds * format.samplerate + 500) / 1000;
}

constexpr std::int64_t bytes_in_ms(const audio_format& format, std::int64_t milliseconds) {
    return frames_in_ms(format, milliseconds) * format.frame_size();
}

constexpr double seconds_in(const audio_format& format, std::int64_t bytes) {
    return static_cast<double>(bytes) / format.bytes_per_second();
}

constexpr std::int64_t whole_frames(const audio_format& format, std::int64_t bytes) {
    return bytes - bytes % format.frame_size();
}
