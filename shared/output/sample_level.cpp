/*
 * Changes the loudness of raw samples, either by a fixed volume or by a ramp down to silence. The
 * ramp counts its frames across calls, so successive pieces of a stream must be applied in order,
 * each once.
 */
#include "shared/output/sample_level.h"

#include "common/audio/dsp.h"
#include "contracts/output.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

template <class Sample>
void scale(std::span<const std::byte> from, std::byte* to, double factor) {
    using number = std::conditional_t<std::is_same_v<Sample, float>, float, int32_t>;
    for (size_t at = 0; at + sizeof(Sample) <= from.size(); at += sizeof(Sample)) {
        Sample sample;
        // The bytes need not be aligned for Sample, so they are copied rather than cast.
        std::memcpy(&sample, &from[at], sizeof sample);
        sample = Sample(number(number(sample) * factor));
        std::memcpy(to + at, &sample, sizeof sample);
    }
}

} // namespace

void copy_at_volume(const audio_format& format, int volume, std::span<const std::byte> from, std::byte* to) {
    const sample_index index = sample_index_of(format);
    // Silence in 8-bit audio is the middle value 128, not 0.
    if (volume == 0)
        std::fill_n(to, from.size(), format.bits == 8 ? std::byte{128} : std::byte{0});
    else if (volume != full_volume && index != sample_none)
        with_sample_type(index, [&](auto sample) { scale<decltype(sample)>(from, to, volume * 0.001); });
    else if (to != from.data())
        std::ranges::copy(from, to);
}

fade_ramp::fade_ramp(const audio_format& format, int milliseconds)
    : format_(format), fade_frames_((int64_t(milliseconds) * format.samplerate + 500) / 1000) {}

void fade_ramp::apply(std::span<std::byte> piece) {
    // With 41 frames of the fade left, a piece of 100 gets 41 scaled and 59 silenced; once the
    // fade is over, the whole piece is silenced.
    const int64_t frames = std::clamp<int64_t>(fade_frames_ - fade_count_, 0, piece.size() / format_.frame_size());
    const int bytes = int(frames * format_.frame_size());
    std::vector<float> samples(frames * format_.channels);
    dsp::read_audio_chunk(sample_index_of(format_), piece.data(), samples.data(), bytes);
    for (int64_t frame = 0; frame < frames; ++frame, ++fade_count_)
        dsp::scale32(&samples[frame * format_.channels], 1 - double(fade_count_) / fade_frames_, format_.channels);
    dsp::write_audio_chunk(sample_index_of(format_), samples.data(), piece.data(), bytes);

    const std::span<std::byte> beyond = piece.subspan(bytes);
    copy_at_volume(format_, 0, beyond, beyond.data());
}
