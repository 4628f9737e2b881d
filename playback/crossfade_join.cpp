/*
 * Tells how many seconds the outgoing session has left before the join point, and gives no answer
 * after withdraw.
 */
#include "playback/crossfade_join.h"

std::optional<double> crossfade_join::seconds_to_point() {
    std::lock_guard hold(lock_);
    const std::int64_t played = outgoing_ ? outgoing_->get_played_bytes() : -1;
    if (played < 0)
        return std::nullopt;
    return double(point_bytes_ - played) / bytes_per_second_;
}

// Takes the same lock, so once this returns seconds_to_point makes no further call on the outgoing
// session.
void crossfade_join::withdraw() {
    std::lock_guard hold(lock_);
    outgoing_ = nullptr;
}
