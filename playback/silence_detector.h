// Holds back the head and the tail of one track, measures them in windows, and clears as much of each for playing as
// was loud: the end of the head and the beginning of the tail. The audio between them passes unmeasured.
#pragma once

#include "common/core/sync_chunk.h"
#include "playback/audio_block.h"
#include "playback/settings_values.h"
#include "shared/loudness/gain_analysis.h"

#include <vector>

class silence_detector {
public:
    // Null when the settings, the duration or the sample rate rule trimming out.
    static std::unique_ptr<silence_detector> create(const silence_settings& settings, const audio_format& format,
                                                    double duration);

    void feed(const audio_format& format, audio_block block);
    // Moves cleared audio into `destination`, and returns the part that it filled.
    audio_block take(audio_block destination);
    int pending() const { return ready_.size() + loud_; }

    // The rest of the zone that the position lies in passes unmeasured.
    void seek(double position);
    void end_of_stream();
    void drop_audio();

private:
    enum class zone { head, middle, tail };

    silence_detector(const silence_settings& settings, double duration) : settings_(settings), duration_(duration) {}
    bool set_format(const audio_format& format);
    zone zone_of_next_block() const;
    void enter(zone next);
    void release_held();
    void measure_held();
    double level_of(const std::byte* window);

    const silence_settings settings_;
    const double duration_;
    const std::unique_ptr<gain_analysis> analysis_ = create_gain_analysis();
    audio_format format_;
    int window_ = 0;
    std::vector<double> samples_;

    double fed_seconds_ = 0;
    zone zone_ = zone::head;
    bool passthrough_ = false;
    sync_chunk held_;
    int analysed_ = 0; // bytes of held_
    int loud_ = 0;     // bytes of those
    sync_chunk ready_;
};
