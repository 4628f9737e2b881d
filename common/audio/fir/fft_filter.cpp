/*
 * Filters by multiplying spectra and carries the part of each result that lies beyond the block
 * over to the same channel's next run; a caller must fill block() and call run() for one channel
 * before turning to the next, since all share `work_`.
 */
#include "common/audio/fir/fft_filter.h"

#include <algorithm>
#include <bit>
#include <utility>

fft_filter::fft_filter(const std::vector<double>& taps, int channels)
    : taps_(int(taps.size())), block_size_(int(std::bit_ceil(taps.size()))), fft_(2 * block_size_),
      spectrum_(2 * block_size_), work_(2 * block_size_), tails_(size_t(channels) * block_size_) {
    // The two transforms of each block multiply it by the block size.
    std::ranges::transform(taps, spectrum_.begin(), [&](double tap) { return float(tap / block_size_); });
    fft_.forward_scrambled(spectrum_.data());
}

void fft_filter::run(int channel) {
    float* head = work_.data();
    float* new_tail = head + block_size_;
    // The zeros leave room for the tail: 8192 samples and 8191 taps give 16382 values, which a
    // transform of 16384 holds without wrapping round.
    std::fill_n(new_tail, block_size_, 0.0f);
    fft_.forward_scrambled(head);
    fft_.multiply_scrambled(head, spectrum_.data());
    fft_.inverse_scrambled(head);

    float* tail = &tails_[size_t(channel) * block_size_];
    for (int i = 0; i < block_size_; ++i)
        head[i] += std::exchange(tail[i], new_tail[i]);
}
