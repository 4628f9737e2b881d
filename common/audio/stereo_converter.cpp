#include "common/audio/stereo_converter.h"

#include <algorithm>

namespace {

// The channels of a 5.1 frame.
enum : int { L, R, C, LFE, SL, SR };

// For each bit of a Windows speaker mask.
constexpr std::array nearest_channel{L, R, C, LFE, SL, SR, L, R, C, SL, SR, C, L, C, R, SL, C, SR};
constexpr unsigned mask_6_1 = 0x70F;
constexpr unsigned mask_7_1 = 0x63F;

// A mask that contradicts the channel count is no help; neither is one that puts a lone channel to one side.
audio_format without_useless_mask(audio_format format) {
    if (format.channels == 1 || std::popcount(unsigned(format.mask)) != format.channels)
        format.mask = 0;
    return format;
}

// A channel that has no speaker goes to the centre.
std::vector<int> fold_targets_of(const audio_format& format) {
    const unsigned mask = format.mask ? format.mask : format.channels == 7 ? mask_6_1 : mask_7_1;
    std::vector<int> targets;
    for (size_t bit = 0; bit < nearest_channel.size(); ++bit)
        if (mask >> bit & 1)
            targets.push_back(nearest_channel[bit]);
    targets.resize(std::max(format.channels, 1), C);
    return targets;
}

} // namespace

void stereo_converter::configure(const audio_format* in, audio_format* out) {
    auto_sync locked(lock_);
    in_format_ = *in;
    const audio_format usable = without_useless_mask(in_format_);
    fold_targets_.clear();
    if (!layout_from_format(usable, mixer_.in_layout)) {
        mixer_.in_layout = make_channel_layout(layout_5_1, sample_index_of(usable));
        fold_targets_ = fold_targets_of(usable);
    }
    format_from_layout(mixer_.out_layout, out_format_, in_format_.samplerate);
    *out = out_format_;

    mixer_.reset_levels();
    mixer_.build_mix_matrix(false);
    blocks_.reset();
}

const void* stereo_converter::process(const void* data, int bytes, int* out_bytes) {
    auto_sync locked(lock_);
    output_.clear();
    // The answer is the converter's own buffer, also while it holds nothing yet.
    output_.reserve(1);
    const std::span input(static_cast<const std::byte*>(data), std::max(bytes, 0));
    if (fold_targets_.empty())
        mix(input, mixer_.in_layout);
    else
        fold_and_mix(input);
    *out_bytes = int(output_.size());
    return output_.data();
}

void stereo_converter::mix(std::span<const std::byte> input, const channel_layout& layout) {
    while (blocks_.fill(input, layout)) {
        mixer_.mix(blocks_.block());
        blocks_.cross_fade(mixer_.out_layout.channels());
        blocks_.emit(mixer_.out_layout, output_);
    }
}

void stereo_converter::fold_and_mix(std::span<const std::byte> input) {
    with_sample_type(mixer_.in_layout.index, [&]<typename Sample>(Sample) {
        const auto* samples = reinterpret_cast<const Sample*>(input.data());
        const size_t frames = input.size() / sizeof(Sample) / fold_targets_.size();
        folded_.assign(frames * speaker_count, 0);
        for (size_t frame = 0; frame < frames; ++frame)
            for (int target : fold_targets_)
                folded_[frame * speaker_count + target] += float(*samples++);
        // The floats keep the input's magnitude, which the mixer has from its own layout.
        mix(std::as_bytes(std::span(folded_)), make_channel_layout(layout_5_1, sample_float));
    });
}
