// Holds back the head and the tail of one track, measures them in windows, and cuts only the quiet windows before the
// head's first loud one and after the tail's last: a pause between loud windows stays. The audio between the head and
// the tail passes unmeasured.
#pragma once

#include "common/core/sync_chunk.h"
#include "playback/audio_block.h"
#include "playback/settings_values.h"
#include "shared/loudness/gain_analysis.h"

#include <optional>
#include <vector>

class silence_detector {
public:
    // Null when the settings, the duration or the sample rate rule trimming out.
    static std::unique_ptr<silence_detector> create(const silence_settings& settings, const audio_format& format,
                                                    double duration);

    void feed(const audio_format& format, audio_block block);
    // Moves cleared audio into `destination`, and returns the part that it filled.
    audio_block take(audio_block destination);
    int pending() const { return ready_.size() + kept_of_held(); }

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
    int kept_of_held() const;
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
    // Where the first loud window of held_ begins and the last one ends, if there is one.
    std::optional<int> first_loud_;
    int loud_end_ = 0;
    sync_chunk ready_;
};
