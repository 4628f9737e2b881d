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
    return start_session(track, owner, nullptr);
}

bool engine_core::start_session(const list_info& track, play_manager* owner, std::shared_ptr<crossfade_join> join) {
    auto_sync guard(lock_);
    if (!owner_hold_)
        return false;
    retire_session();
    owner_ = owner;
    try {
        session_ = std::make_unique<playback_thread>(owner_hold_, track, owner, std::move(join));
    } catch (const std::bad_alloc&) {
        return false;
    }
    session_->control().set_volume(volume_);
    session_->control().set_mute(muted_);
    return session_->start();
}

bool engine_core::play_successor(playback_thread& predecessor, const list_info& track,
                                 std::shared_ptr<crossfade_join> join) {
    auto_sync guard(lock_);
    session_commands& control = predecessor.control();
    if (!control.is_playing() || !start_session(track, predecessor.owner(), std::move(join)))
        return false;
    // A pause that came at the last moment holds for the successor too.
    if (control.is_paused())
        toggle_pause();
    return true;
}

void engine_core::retire_session() {
    if (session_)
        retired_threads::instance().add(std::move(session_));
}

template <class Command>
void engine_core::command_sounding(Command command) {
    if (session_)
        command(session_->control());
    if (owner_)
        retired_threads::instance().command_sounding(owner_, command);
}

// What plays out after a stop is retired with the rest that still sounds, so the controls that follow reach it alike.
void engine_core::stop(stop_reason reason) {
    auto_sync guard(lock_);
    // The user's Stop pressed again, after the core has stopped, ends at once what still plays out.
    if (!session_ && reason == stop_reason::command)
        return command_sounding([](session_commands& control) { control.cut_short(); });
    command_sounding([reason](session_commands& control) { control.stop(reason); });
    retire_session();
}

// Without a current session, a pause holds what still plays out, or lets it go on.
void engine_core::toggle_pause() {
    auto_sync guard(lock_);
    bool paused = owner_ && !retired_threads::instance().holds_any(owner_);
    if (session_) {
        session_->control().toggle_pause();
        paused = session_->control().is_paused();
    }
    if (owner_)
        retired_threads::instance().command_sounding(
            owner_, [paused](session_commands& control) { control.set_paused(paused); });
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

// A seek moves what is heard: an outgoing track that was paired with the old position ends as at a change of track.
void engine_core::seek(double seconds) {
    auto_sync guard(lock_);
    if (!session_)
        return;
    session_->control().request_seek(seconds);
    if (owner_)
        retired_threads::instance().command_sounding(
            owner_, [](session_commands& control) { control.stop(stop_reason::replaced); });
}

bool engine_core::can_seek() {
    auto_sync guard(lock_);
    return session_ && session_->control().can_seek();
}

void engine_core::set_volume(int volume) {
    auto_sync guard(lock_);
    volume_ = volume;
    command_sounding([volume](session_commands& control) { control.set_volume(volume); });
}

int engine_core::get_volume() {
    auto_sync guard(lock_);
    return session_ ? session_->control().volume() : full_volume;
}

void engine_core::set_mute(bool muted) {
    auto_sync guard(lock_);
    muted_ = muted;
    command_sounding([muted](session_commands& control) { control.set_mute(muted); });
}

std::optional<format_info> engine_core::get_format() {
    auto_sync guard(lock_);
    return session_ ? std::optional(session_->control().format()) : std::nullopt;
}
