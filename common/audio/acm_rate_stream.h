#pragma once

#include <windows.h>

#include <mmsystem.h>

#include <mmreg.h>

#include <msacm.h>

#include <cstdint>
#include <span>
#include <vector>

// One stream of the Audio Compression Manager that changes the rate of 16-bit mono PCM.
class acm_rate_stream {
public:
    acm_rate_stream(int in_rate, int out_rate, int block_samples);
    acm_rate_stream(const acm_rate_stream&) = delete;
    acm_rate_stream& operator=(const acm_rate_stream&) = delete;
    ~acm_rate_stream();

    // The answer is valid until the next call. It is empty when the stream could not be opened.
    std::span<const int16_t> convert(std::span<const int16_t> samples);

private:
    bool convert_round();

    HACMSTREAM stream_ = nullptr;
    ACMSTREAMHEADER header_{};
    bool prepared_ = false;
    bool first_ = true;
    std::vector<int16_t> source_;
    // The samples at the start of `source_` that the driver has not taken yet.
    size_t fill_ = 0;
    std::vector<int16_t> destination_;
    std::vector<int16_t> pending_;
    std::vector<int16_t> converted_;
};
