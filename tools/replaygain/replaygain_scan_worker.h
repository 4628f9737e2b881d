// Decodes one file on a thread of its own, and feeds every block to the scan's loudness analysis and to its running
// peak, both of which belong to the scan's thread and are touched only while the worker runs.
#pragma once

#include "common/core/thread.h"
#include "contracts/audio_format.h"
#include "contracts/list_info.h"

#include <atomic>
#include <cstdint>
#include <vector>

class gain_analysis;

class replaygain_scan_worker final : public thread {
public:
    ~replaygain_scan_worker() override;

    // False when the worker cannot start. `peak` runs on from its value; `album` keeps the analysis's album when the
    // rate changes, else a new rate begins a new album.
    bool start(gain_analysis* gain, double* peak, const list_info& track, bool album);
    void stop() { stopping_ = true; }

    double position() const { return position_; }
    double duration() const { return duration_; }
    // After the end: the file was read to its end, with at least one window of the analysis (less has no loudness).
    bool measured() const { return read_whole_ && samplerate_ > 0 && frames_ * 20 >= std::uint64_t(samplerate_); }

private:
    int run() override;

    list_info track_;
    gain_analysis* gain_ = nullptr;
    double* peak_ = nullptr;
    bool album_ = false;
    std::atomic<bool> stopping_ = false;
    std::atomic<double> position_ = 0;
    std::atomic<double> duration_ = 0;
    std::atomic<bool> read_whole_ = false;
    std::atomic<std::uint64_t> frames_ = 0;
    std::atomic<int> samplerate_ = 0;
    std::vector<char> block_;
    std::vector<double> samples_;
};
