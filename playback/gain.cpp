/*
 * Multiplies PCM samples in place and builds straight-line fades from that. `scale_samples` picks
 * the sample type by the format, and both fades call it a frame at a time, so that the channels of
 * a frame get the same factor.
 */
#include "playback/gain.h"

#include "common/audio/sample_type.h"

#include <algorithm>
#include <emmintrin.h>
#include <type_traits>

namespace {

// Whole-number samples are rounded by the current SSE mode, by default to the nearest even number
// at a tie: 7 * 0.5 gives 4, where a plain cast would give 3.
template <class Sample>
Sample scaled(Sample sample, double factor) {
    const double limited = range_of_sample<Sample>.limit(static_cast<float>(sample * factor));
    if constexpr (std::is_floating_point_v<Sample>)
        return static_cast<Sample>(limited);
    else
        return static_cast<Sample>(_mm_cvtsd_si32(_mm_set_sd(limited)));
}

std::int64_t frame_count(const audio_format& format, audio_block block) {
    return size_of(block) / format.frame_size();
}

void scale_frame(const audio_format& format, audio_block block, std::int64_t frame, double factor) {
    scale_samples(format, block.subspan(frame * format.frame_size(), format.frame_size()), factor);
}

} // namespace

void scale_samples(const audio_format& format, audio_block block, double factor) {
    with_sample_type(sample_index_of(format), [&]<class Sample>(Sample) {
        for (Sample& sample : std::span(reinterpret_cast<Sample*>(block.data()), block.size() / sizeof(Sample)))
            sample = scaled(sample, factor);
    });
}

void fade_to_silence(const audio_format& format, audio_block block, int length_ms) {
    const std::int64_t frames = std::min(frame_count(format, block), frames_in_ms(format, length_ms));
    if (frames <= 0)
        return;
    // Over 4 frames the factors are 1, 0.75, 0.5 and 0.25. A length of 0 has returned above and
    // leaves the block as it was.
    for (std::int64_t frame = 0; frame < frames; ++frame)
        scale_frame(format, block, frame, 1 - static_cast<double>(frame) / frames);
    scale_samples(format, block.subspan(frames * format.frame_size()), 0);
}

void fade_in_ramp::start(int length_ms) {
    length_ms_ = length_ms;
    frames_done_ = 0;
}

// With a total of 4 the factors are 0, 0.25, 0.5 and 0.75. After that `frames` is no longer
// positive, and blocks pass unchanged.
void fade_in_ramp::apply(const audio_format& format, audio_block block) {
    const std::int64_t total = frames_in_ms(format, length_ms_);
    const std::int64_t frames = std::min(frame_count(format, block), total - frames_done_);
    for (std::int64_t frame = 0; frame < frames; ++frame)
        scale_frame(format, block, frame, static_cast<double>(frames_done_++) / total);
}
