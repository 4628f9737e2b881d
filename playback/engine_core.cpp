#include "playback/engine_core.h"

#include "playback/retired_threads.h"

void engine_core::release() {
    std::shared_ptr<engine_core> hold; // may be the last, so it has to outlive the guard
    auto_sync guard(lock_);
    hold.swap(owner_hold_);
    if (session_)
        session_->control().detach();
    retire_session();
}

bool engine_core::play(const list_info& track, play_manager* owner) {
    auto_sync guard(lock_);
    if (!owner_hold_)
        return false;
    retire_session();
    try {
        session_ = std::make_unique<playback_thread>(owner_hold_, track, owner);
    } catch (const std::bad_alloc&) {
        return false;
    }
    session_->control().set_volume(volume_);
    session_->control().set_mute(muted_);
    return session_->start();
}

bool engine_core::play_successor(playback_thread& predecessor, const list_info& track) {
    auto_sync guard(lock_);
    session_commands& control = predecessor.control();
    if (!control.is_playing() || !play(track, predecessor.owner()))
        return false;
    // A pause that came at the last moment moves on too, since nobody can resume a retired session.
    if (control.is_paused()) {
        control.toggle_pause();
        toggle_pause();
    }
    return true;
}

void engine_core::retire_session() {
    if (session_)
        retired_threads::instance().add(std::move(session_));
}

void engine_core::stop(stop_reason reason) {
    auto_sync guard(lock_);
    if (session_)
        session_->control().stop(reason);
}

void engine_core::toggle_pause() {
    auto_sync guard(lock_);
    if (session_)
        session_->control().toggle_pause();
}

bool engine_core::is_paused() {
    auto_sync guard(lock_);
    return session_ && session_->control().is_paused();
}

bool engine_core::is_playing() {
    auto_sync guard(lock_);
    return session_ && session_->control().is_playing();
}

double engine_core::get_position() {
    auto_sync guard(lock_);
    return session_ ? session_->control().position() : 0;
}

void engine_core::seek(double seconds) {
    auto_sync guard(lock_);
    if (session_)
        session_->control().request_seek(seconds);
}

bool engine_core::can_seek() {
    auto_sync guard(lock_);
    return session_ && session_->control().can_seek();
}

void engine_core::set_volume(int volume) {
    auto_sync guard(lock_);
    volume_ = volume;
    if (session_)
        session_->control().set_volume(volume);
}

int engine_core::get_volume() {
    auto_sync guard(lock_);
    return session_ ? session_->control().volume() : full_volume;
}

void engine_core::set_mute(bool muted) {
    auto_sync guard(lock_);
    muted_ = muted;
    if (session_)
        session_->control().set_mute(muted);
}

std::optional<format_info> engine_core::get_format() {
    auto_sync guard(lock_);
    return session_ ? std::optional(session_->control().format()) : std::nullopt;
}
