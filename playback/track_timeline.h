// Where a session's decoder and its listener are. The decoder runs ahead, by several tracks if they are short, and a
// track begins for the listener only when its first sample is heard. Times are in seconds.
#pragma once

#include "contracts/list_info.h"
#include "contracts/play_status.h"

#include <deque>

class track_timeline {
public:
    struct entry {
        list_info track;
        format_info format;
        bool follows_another;
        double start;
        double duration; // as declared, until the end of the data tells better
        bool announced = false;
    };

    // The decoder's side. Everything else needs a track to have been opened.
    void open_track(const list_info& track, const format_info& format);
    // A live source may learn its format late; it is announced again as long as nothing of it has been played.
    void revise_format(const format_info& format);
    void add_decoded(double seconds) { decoded_ += seconds; }
    void end_data(double gap);
    // Takes the listener, too, to that place in the decoder's track.
    void seek(double position);

    // The listener's side. `unheard` is the decoded audio that has not left the speakers yet.
    void note_written() { has_sounded_ = true; }
    bool has_sounded() const { return has_sounded_; }
    void set_unheard(double unheard);
    // Each track once, as soon as it is heard; otherwise null. Valid until the next call.
    const entry* take_announcement();

    // The track that is heard while the decoder is on a later one; otherwise null.
    const list_info* heard_behind_decoder() const { return tracks_.size() > 1 ? &tracks_.front().track : nullptr; }
    double position() const;
    double duration() const { return tracks_.front().duration; }
    play_status status(const audio_format& out_format) const;
    bool is_crossfade_due(double overlap) const { return seconds_to_crossfade(overlap) <= 0; }
    // Infinite while the track has no crossfade point.
    double seconds_to_crossfade(double overlap) const;

private:
    std::deque<entry> tracks_; // from the one being heard to the one being decoded
    double decoded_ = 0;
    double heard_ = 0;
    bool has_sounded_ = false;
};
