/*
 * Commands to a session and the reports of its own thread meet here. Changes that involve several
 * fields are made under one lock, while the flags are atomics that can be read without it. A seek
 * request waits in `seek_target_` until the session takes it, and until then reports of the
 * position are refused.
 */
#include "playback/session_commands.h"

void session_commands::stop(stop_reason reason) {
    auto_sync guard(lock_);
    if (!playing_) {
        // A pause would hold the rest of the output back for good; `reason_` stays that of the
        // first stop.
        if (paused_ && !ended_) {
            aborted_ = true;
            wake();
        }
        return;
    }
    reason_ = reason;
    playing_ = false;
    wake();
}

void session_commands::abort() {
    auto_sync guard(lock_);
    reason_ = stop_reason::command;
    aborted_ = true;
    playing_ = false;
    wake();
}

void session_commands::cut_short() {
    auto_sync guard(lock_);
    if (playing_ || ended_)
        return;
    aborted_ = true;
    wake();
}

void session_commands::toggle_pause() {
    auto_sync guard(lock_);
    // After a stop this can only release a pause, not begin one.
    paused_ = playing_ && !paused_;
    wake();
}

void session_commands::set_paused(bool paused) {
    auto_sync guard(lock_);
    paused_ = paused && !ended_;
    wake();
}

void session_commands::request_seek(double seconds) {
    auto_sync guard(lock_);
    // Negative and NaN targets become 0, and a newer request replaces one not yet taken.
    seek_target_ = seconds > 0 ? seconds : 0;
    if (can_seek_)
        position_ = *seek_target_;
    wake();
}

void session_commands::set_volume(int volume) {
    volume_ = volume;
    wake();
}

void session_commands::set_mute(bool muted) {
    muted_ = muted;
    wake();
}

format_info session_commands::format() const {
    auto_sync guard(lock_);
    return format_;
}

bool session_commands::has_seek_request() const {
    auto_sync guard(lock_);
    return seek_target_.has_value();
}

std::optional<double> session_commands::take_seek_request() {
    auto_sync guard(lock_);
    return std::exchange(seek_target_, std::nullopt);
}

bool session_commands::publish_position(double seconds) {
    auto_sync guard(lock_);
    // After a seek from 10 to 60 s, a late report of 10.1 would throw the position back.
    if (seek_target_)
        return false;
    position_ = seconds;
    return true;
}

void session_commands::publish_format(const format_info& format) {
    auto_sync guard(lock_);
    format_ = format;
}

void session_commands::publish_end() {
    auto_sync guard(lock_);
    playing_ = false;
    paused_ = false;
    ended_ = true;
}
