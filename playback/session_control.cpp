/*
 * Holds what a session is told and what it reports back. Commands record their change and then
 * call `wake`; the publishing methods do not. A stop clears `playing_`, after which another `stop`
 * is ignored but `abort` still takes effect.
 */
#include "playback/session_control.h"

void session_control::stop(stop_reason reason) {
    auto_sync guard(lock_);
    if (!playing_)
        return;
    reason_ = reason;
    playing_ = false;
    wake();
}

void session_control::abort() {
    auto_sync guard(lock_);
    // Replaces the reason of an earlier `stop`.
    reason_ = stop_reason::command;
    aborted_ = true;
    playing_ = false;
    wake();
}

void session_control::toggle_pause() {
    auto_sync guard(lock_);
    paused_ = playing_ && !paused_;
    wake();
}

void session_control::request_seek(double seconds) {
    auto_sync guard(lock_);
    seek_target_ = seconds > 0 ? seconds : 0;
    // Where seeking is not possible the position stays as it was, though the request is still
    // stored.
    if (can_seek_)
        position_ = *seek_target_;
    wake();
}

void session_control::set_volume(int volume) {
    volume_ = volume;
    wake();
}

void session_control::set_mute(bool muted) {
    muted_ = muted;
    wake();
}

format_info session_control::format() const {
    auto_sync guard(lock_);
    return format_;
}

bool session_control::has_seek_request() const {
    auto_sync guard(lock_);
    return seek_target_.has_value();
}

std::optional<double> session_control::take_seek_request() {
    auto_sync guard(lock_);
    // Reading and clearing under one lock means that a request arriving just afterwards is kept
    // for the next call.
    return std::exchange(seek_target_, std::nullopt);
}

bool session_control::publish_position(double seconds) {
    auto_sync guard(lock_);
    if (seek_target_)
        return false;
    position_ = seconds;
    return true;
}

void session_control::publish_format(const format_info& format) {
    auto_sync guard(lock_);
    format_ = format;
}

void session_control::publish_end() {
    auto_sync guard(lock_);
    playing_ = false;
    paused_ = false;
}
