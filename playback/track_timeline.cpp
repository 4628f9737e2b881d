/*
 * Keeps the decoder and the listener on one clock: `decoded_` counts the seconds produced, and
 * `heard_` trails it by what is still unheard. Opened tracks queue up with the clock time at which
 * they start, the decoder working at the back and the listener at the front. The front track
 * leaves once it has been announced and the listener reaches the start of the next.
 */
#include "playback/track_timeline.h"

#include <algorithm>
#include <cmath>

void track_timeline::open_track(const list_info& track, const format_info& format) {
    tracks_.push_back({.track = track,
                       .format = format,
                       .follows_another = !tracks_.empty(),
                       .start = decoded_,
                       .duration = format.duration});
}

void track_timeline::revise_format(const format_info& format) {
    entry& latest = tracks_.back();
    if (has_sounded_ || latest.duration > 0)
        return;
    if (latest.format == format && latest.format.bitrate == format.bitrate && latest.duration == format.duration)
        return;
    latest.format = format;
    latest.duration = latest.track.length = format.duration;
    latest.announced = false;
}

void track_timeline::end_data(double gap) {
    tracks_.back().duration = decoded_ - tracks_.back().start + gap;
}

// Restarts the clock at the decoder's track: if B started at 200 behind A, seeking to 30 drops A
// and leaves B starting at 0, with both counters at 30.
void track_timeline::seek(double position) {
    tracks_.erase(tracks_.begin(), tracks_.end() - 1);
    tracks_.front().start = 0;
    // `end_data` may have replaced the declared length.
    tracks_.front().duration = tracks_.front().format.duration;
    decoded_ = heard_ = position;
    has_sounded_ = true;
}

void track_timeline::set_unheard(double unheard) {
    if (has_sounded_)
        heard_ = decoded_ - unheard;
}

const track_timeline::entry* track_timeline::take_announcement() {
    // At most one track leaves per call, and not before its announcement, so short tracks passed
    // between two calls still come out one by one.
    if (tracks_.front().announced && tracks_.size() > 1 && heard_ >= tracks_[1].start)
        tracks_.pop_front();
    entry& current = tracks_.front();
    if (current.announced)
        return nullptr;
    current.announced = true;
    return &current;
}

double track_timeline::position() const {
    return std::max(heard_ - tracks_.front().start, 0.0);
}

play_status track_timeline::status(const audio_format& out_format) const {
    return {{out_format, duration(), tracks_.front().format.bitrate}, position()};
}

// For 200 seconds and an overlap of 5 the point is 195; for 4 seconds it is 2.
double track_timeline::seconds_to_crossfade(double overlap) const {
    if (tracks_.size() != 1 || duration() <= 0)
        return HUGE_VAL;
    // A track no longer than the overlap would be left before it has made a sound.
    const double point = duration() > overlap ? duration() - overlap : duration() / 2;
    return std::max(point - position(), 0.0);
}
