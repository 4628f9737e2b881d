#pragma once

#include "common/export.h"
#include "contracts/audio_format.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class acm_rate_stream;

// Changes the sample rate of interleaved PCM with the system's Audio Compression Manager, at 16 bits of precision.
// A change of the block, the channels or a rate drops the audio that it holds. There is no lock.
class VUMO_API resample {
public:
    resample();
    resample(const resample&) = delete;
    resample& operator=(const resample&) = delete;
    virtual ~resample();

    // Sets the bytes of 16-bit samples that a channel converts at a time.
    void init(int block);
    // Answers the audio at the rate of `out` and otherwise in the format `in`, valid until the next call: `data` itself
    // when the rates are equal, or null with 0 bytes while no block is complete and when it cannot be converted.
    void* process(void* data, int bytes, int& out_bytes, const audio_format& in, const audio_format& out);

private:
    struct configuration {
        int channels = 0;
        int in_rate = 0;
        int out_rate = 0;
        int block_frames = 0;

        bool operator==(const configuration&) const = default;
    };

    void configure(const configuration& wanted);
    void convert_block(const int16_t* frames, int index);

    int block_frames_ = 512;
    configuration current_;
    std::vector<std::unique_ptr<acm_rate_stream>> streams_;
    std::vector<int16_t> queue_;
    std::vector<int16_t> one_channel_;
    std::vector<float> interleaved_;
    std::vector<std::byte> output_;
};
