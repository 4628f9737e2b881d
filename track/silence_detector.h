// Finds where sound resumes after a quiet stretch, block by block, as a decoded track is written to it. One quiet
// block arms it; sound that then stays above the threshold for the silence time marks a boundary one block before the
// sound's first block. Used by the decoding thread, and read once that has ended.
#pragma once

#include "track/track_preview_player.h"

#include <memory>
#include <vector>

class gain_analysis;

struct silence_settings {
    bool peak_measure = false; // else the loudness of the equal-loudness filtered block
    double threshold_db = -60;
    int block_ms = 100;
    int silence_ms = 1000;   // how long the sound lasts before a boundary counts
    int min_track_ms = 3000; // boundaries closer to the previous one are dropped
};

class silence_detector final : public decode_sink {
public:
    explicit silence_detector(const silence_settings& settings);
    ~silence_detector() override;

    // -1, with the data dropped, when the loudness measure does not know the sample rate.
    int write(const audio_format& format, const void* data, int bytes) override;

    // The end of each track in seconds, the last one at the end of the audio. None when no boundary was found.
    std::vector<double> track_ends();

private:
    double level_of(const unsigned char* block);
    double milliseconds(std::int64_t bytes) const;

    silence_settings settings_;
    audio_format format_;
    std::unique_ptr<gain_analysis> analysis_;
    bool measuring_ = true;
    int block_bytes_ = 0;
    std::vector<unsigned char> pending_;
    std::vector<double> samples_;
    std::int64_t received_ = 0, measured_ = 0;
    std::int64_t run_ = 0;
    bool recorded_ = false;
    std::vector<double> boundaries_;
};

// The detected tracks, and the existing ones, give one list of pieces: each piece takes the texts of the existing track
// it lies in.
std::vector<list_info> merge_with_existing(const std::vector<list_info>& found, const std::vector<list_info>& existing);
