#pragma once

#include "common/audio/channel_mixer.h"

#include <cstddef>
#include <span>
#include <vector>

// Cuts a stream into the mixer's blocks so that each overlaps the one before by half, and cross-fades the processed
// halves: a gain that changes from block to block then makes no step. The output lags the input by `step_frames`.
//
//     while (blocks.fill(input, in_layout)) {
//         mixer.mix(blocks.block());
//         blocks.cross_fade(out_layout.channels());
//         blocks.emit(out_layout, output);
//     }
class VUMO_API overlapped_blocks {
public:
    static constexpr int step_frames = channel_mixer::block_samples / 2;

    overlapped_blocks();

    // Starts again from silence.
    void reset();
    // Takes whole frames from the front of `input`, and answers whether a block is now complete.
    bool fill(std::span<const std::byte>& input, const channel_layout& layout);
    // Six rows of `channel_mixer::block_samples`: the previous step's frames, then the new ones.
    float* block() { return banks_[current_].data(); }
    // Leaves the finished frames in the first half of each row.
    void cross_fade(int channels);
    // Appends the finished frames to `output`, truncating to integers, and moves on to the next block.
    void emit(const channel_layout& layout, std::vector<std::byte>& output);

private:
    float* other_block() { return banks_[1 - current_].data(); }

    std::array<float, step_frames> fade_in_;
    std::array<std::array<float, speaker_count * channel_mixer::block_samples>, 2> banks_{};
    int current_ = 0;
    int filled_ = 0;
};
