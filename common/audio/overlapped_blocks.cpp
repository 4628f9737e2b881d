/*
 * Keeps two banks that change roles with every block. `fill` writes new frames into the second
 * half of the current bank and copies them into the first half of the other, so the next block
 * starts with them unprocessed. The second half of the other bank still holds the last block's
 * processed tail, which `cross_fade` blends into the current first half before `emit` swaps the
 * banks.
 */
#include "common/audio/overlapped_blocks.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <type_traits>

namespace {

constexpr int row_length = channel_mixer::block_samples;

template <typename Sample>
Sample truncated(float value) {
    // Limiting in double matters for 32 bits: 2147483647 as a float would round up to 2147483648,
    // which int32_t cannot hold.
    if constexpr (std::is_same_v<Sample, float>)
        return value;
    else
        return Sample(int32_t(range_of_sample<Sample>.limit(value)));
}

} // namespace

overlapped_blocks::overlapped_blocks() {
    for (int i = 0; i < step_frames; ++i)
        fade_in_[i] = float((1 - std::cos(i * std::numbers::pi / step_frames)) / 2);
}

void overlapped_blocks::reset() {
    banks_ = {};
    current_ = filled_ = 0;
}

bool overlapped_blocks::fill(std::span<const std::byte>& input, const channel_layout& layout) {
    with_sample_type(layout.index, [&]<typename Sample>(Sample) {
        const int channels = layout.channels();
        const size_t frame_size = channels * sizeof(Sample);
        // Once a step is full this is 0 until `emit` runs; a partial frame stays in `input`, so
        // the caller must offer its bytes again.
        const int frames = int(std::min<size_t>(input.size() / frame_size, step_frames - filled_));
        const auto* samples = reinterpret_cast<const Sample*>(input.data());
        for (int channel = 0; channel < channels; ++channel) {
            float* second_half = block() + channel * row_length + step_frames + filled_;
            for (int i = 0; i < frames; ++i)
                second_half[i] = float(samples[i * channels + channel]);
            std::copy_n(second_half, frames, other_block() + channel * row_length + filled_);
        }
        filled_ += frames;
        input = input.subspan(frames * frame_size);
    });
    return filled_ == step_frames;
}

void overlapped_blocks::cross_fade(int channels) {
    for (int channel = 0; channel < channels; ++channel) {
        float* head = block() + channel * row_length;
        const float* previous_tail = other_block() + channel * row_length + step_frames;
        // The two weights add up to nearly 1, since the curve read backwards mirrors itself.
        for (int i = 0; i < step_frames; ++i)
            head[i] = head[i] * fade_in_[i] + previous_tail[i] * fade_in_[step_frames - 1 - i];
    }
}

void overlapped_blocks::emit(const channel_layout& layout, std::vector<std::byte>& output) {
    with_sample_type(layout.index, [&]<typename Sample>(Sample) {
        const int channels = layout.channels();
        const size_t start = output.size();
        output.resize(start + step_frames * channels * sizeof(Sample));
        auto* samples = reinterpret_cast<Sample*>(&output[start]);
        for (int channel = 0; channel < channels; ++channel)
            for (int i = 0; i < step_frames; ++i)
                samples[i * channels + channel] = truncated<Sample>(block()[channel * row_length + i]);
    });
    current_ = 1 - current_;
    filled_ = 0;
}
