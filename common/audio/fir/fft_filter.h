#pragma once

#include "common/audio/fir/real_fft.h"

#include <span>

// A long FIR filter, run block by block as an FFT convolution with overlap-add. The channels take turns in one block.
class fft_filter {
public:
    fft_filter(const std::vector<double>& taps, int channels);

    int taps() const { return taps_; }
    int block_size() const { return block_size_; }
    std::span<float> block() { return {work_.data(), size_t(block_size_)}; }
    // Filters the block in place, as the continuation of that channel.
    void run(int channel);

private:
    int taps_;
    int block_size_;
    real_fft fft_;
    std::vector<float> spectrum_;
    std::vector<float> work_;
    std::vector<float> tails_;
};
