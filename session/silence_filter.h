// Trims the silence at the start and at the end of a recording. The mixing thread passes every mix block through
// `process` and the audio it still holds at the end through `finish`. Loudness is judged in blocks of about 100 ms,
// and the block on either side of the sound is kept as well, so that no music is lost.
// One thread at a time.
#pragma once

#include "contracts/audio_format.h"
#include "shared/loudness/gain_analysis.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

class silence_filter {
public:
    // False, with nothing changed, below -100 dB or for a sample rate that the loudness analysis does not know.
    bool configure(const audio_format* format, double threshold_db);
    // What may be kept of the data so far; nothing while only silence has come.
    const void* process(const void* data, int bytes, int* out_bytes);
    // What is kept of the last data: from its first sound to the end of its last sound.
    const void* finish(const void* data, int bytes, int* out_bytes);

    int block_bytes() const { return block_bytes_; }

private:
    // True for sound, false for silence, nothing when the analysis refused the block.
    std::optional<bool> is_sound(const std::byte* data, int bytes);

    audio_format format_;
    std::unique_ptr<gain_analysis> analysis_;
    int block_bytes_ = 0;
    double threshold_ = -40;
    bool sound_started_ = false;
    std::vector<std::byte> pending_;
    // The judged silent block at the front of pending, kept in case the sound begins in the next one.
    std::size_t judged_front_ = 0;
    std::vector<std::byte> output_;
    std::vector<double> samples_;
};
