#include "shared/decoding/pcm_queue.h"

#include "common/audio/dsp.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Puts the samples' most significant bytes, or the samples followed by zeros, into samples of `Size` bytes.
template <std::size_t Size, class Integer>
void repack(std::span<const Integer> samples, std::byte* target) {
    for (Integer sample : samples) {
        std::uint32_t value = std::uint32_t(sample) << (32 - 8 * sizeof(Integer)) >> (32 - 8 * Size);
        std::memcpy(target, &value, Size);
        target += Size;
    }
}

} // namespace

void pcm_queue::append(std::span<const float> samples) {
    if (resolution_ == sample_float)
        std::ranges::copy(std::as_bytes(samples), extend(samples.size()));
    else
        append_scaled(samples, std::ldexp(1.0f, 8 * sample_size(resolution_) - 1));
}

void pcm_queue::append(std::span<const std::int16_t> samples) {
    append_integers(samples, 16);
}

void pcm_queue::append(std::span<const std::int32_t> samples, int bits) {
    append_integers(samples, bits);
}

std::size_t pcm_queue::take(void* destination, std::size_t bytes) {
    std::copy_n(bytes_.begin() + begin_, std::min(bytes, size()), static_cast<std::byte*>(destination));
    return drop(bytes);
}

std::size_t pcm_queue::drop(std::size_t bytes) {
    bytes = std::min(bytes, size());
    begin_ += bytes;
    if (begin_ == end_)
        begin_ = end_ = 0;
    return bytes;
}

template <class Integer>
void pcm_queue::append_integers(std::span<const Integer> samples, int bits) {
    constexpr int stored_bits = 8 * sizeof(Integer);
    const int wanted_bits = 8 * sample_size(resolution_);
    if (resolution_ == sample_float)
        append_scaled(samples, std::ldexp(1.0f, 1 - stored_bits));
    else if (wanted_bits < bits)
        append_scaled(samples, std::ldexp(1.0f, wanted_bits - stored_bits));
    else if (wanted_bits == stored_bits)
        std::ranges::copy(std::as_bytes(samples), extend(samples.size()));
    else
        with_sample_type(resolution_, [&](auto sample) { repack<sizeof sample>(samples, extend(samples.size())); });
}

template <class Source>
void pcm_queue::append_scaled(std::span<const Source> samples, float factor) {
    scaled_.resize(samples.size());
    std::ranges::transform(samples, scaled_.begin(), [=](Source sample) { return float(sample) * factor; });
    if (resolution_ != sample_float)
        shaper_.dither(scaled_, dither_);
    dsp::write_audio_chunk(resolution_, scaled_.data(), extend(samples.size()),
                           int(samples.size()) * sample_size(resolution_));
}

std::byte* pcm_queue::extend(std::size_t samples) {
    std::size_t old_end = end_;
    end_ += samples * sample_size(resolution_);
    bytes_.resize(std::max(bytes_.size(), end_));
    return bytes_.data() + old_end;
}
