#pragma once

#include <cstdint>
#include <span>
#include <vector>

// A short FIR filter at a common multiple of its input and output rates, of which only the samples wanted are
// computed. Positions count ticks of the common rate: an input sample lasts `phases` ticks, an output sample `step`.
class polyphase_filter {
public:
    polyphase_filter(const std::vector<double>& prototype, int phases, int step);

    int length() const { return length_; }
    int phases() const { return phases_; }
    int step() const { return step_; }
    // The input samples that make one output sample, counted from the first at or after its position.
    int taps() const { return length_ == 1 ? 1 : length_ / phases_ + 1; }
    // The input must be readable this far past the last tap.
    static constexpr int overrun = 3;

    void run(const float* input, int64_t position, std::span<float> output) const;

private:
    int length_;
    int phases_;
    int step_;
    int row_length_;
    std::vector<float> rows_;
};
