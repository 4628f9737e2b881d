// Measures loudness as ReplayGain does, and answers the gain in dB that brings it to the reference level.
// An object belongs to one thread at a time.
#pragma once

#include <memory>

class gain_analysis {
public:
    // Begins an album. False, with nothing changed, for a rate that has no filters.
    virtual bool init(int sample_rate) = 0;
    // Interleaved samples from -1 to 1. Six channels are taken as 5.1. False before a successful `init`.
    virtual bool analyze(const double* samples, unsigned channels, unsigned frames) = 0;
    // The gain of what was analysed since the previous call, or 0 when that is less than 50 ms. Begins the next track.
    virtual double get_title_gain() = 0;
    // The gain of the tracks that `get_title_gain` has closed.
    virtual double get_album_gain() = 0;
    // 0 before a successful `init`.
    virtual int get_sample_rate() = 0;
    virtual ~gain_analysis() = default;
    // Takes the filters of another rate for the next track, and keeps the album's windows: an album whose files differ
    // in rate. False, with nothing changed, for a rate that has no filters.
    virtual bool change_rate(int sample_rate) = 0;
};

std::unique_ptr<gain_analysis> create_gain_analysis();
