#pragma once

#include "common/export.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

struct fir_params {
    int in_rate;
    int out_rate;
    int channels;
    bool fast;
};

// Converts the sample rate in two stages: a long low-pass at one, two or three times the higher rate draws the sharp
// edge, and a short polyphase filter changes the rate. The output comes in whole blocks, with the filters' delay
// removed. Counts are interleaved samples of all channels. A converter has one owner and no lock.
class VUMO_API fir_converter {
public:
    virtual ~fir_converter() = default;

    void feed(const double* samples, int count);
    // Converts what is left as if silence followed, and cuts the output to the length of the stream.
    void finish();
    int available() const { return int(output_.size()); }
    const double* output_data() const { return output_.data(); }
    void clear_output() { output_.clear(); }
    // The audio in the two queues, not that inside the filters.
    double pending_seconds() const;

protected:
    explicit fir_converter(const fir_params& params) : params_(params) {}

    // The size of the next block.
    virtual int frames_needed() const = 0;
    // Converts one channel's share of the block. Every channel yields the same number of samples.
    virtual std::span<const float> convert_channel(int channel, std::span<const float> samples) = 0;
    // Moves on, once all channels are done.
    virtual void next_block() = 0;

    // Output frames still to drop at the start.
    int skip_ = 0;

private:
    void run(bool end);
    // Answers the samples taken.
    size_t process_block(std::span<const double> samples, bool end);
    int frames_to_keep(int produced, bool end) const;

    fir_params params_;
    std::vector<double> input_;
    std::vector<double> output_;
    std::vector<float> one_channel_;
    int64_t total_in_ = 0;
    int64_t total_out_ = 0;
};

// Null for equal rates, and unless the lower rate divided by the rates' greatest common divisor is 1 or a multiple of
// 2 or 3.
VUMO_API std::unique_ptr<fir_converter> create_fir_converter(const fir_params& params);
