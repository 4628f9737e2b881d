// The `playback_core` component. It lives until its owner has released it and every session that it started is deleted.
// What the player hears is its current session and every retired one of the same play manager that still sounds (a
// crossfade's outgoing track, a stop that plays out): pause, stop, volume and mute reach all of them.
//
// Locks are taken in this order: the play manager's, the core's, that of the retired sessions, then a session's.
#pragma once

#include "contracts/playback_core.h"
#include "playback/playback_thread.h"

class engine_core final : public created_component<playback_core> {
public:
    void release() override;

    bool play(const list_info& track, play_manager* owner) override;
    void stop(stop_reason reason) override;
    void toggle_pause() override;
    bool is_paused() override;
    bool is_playing() override;
    double get_position() override;
    void seek(double seconds) override;
    bool can_seek() override;
    void set_volume(int volume) override;
    int get_volume() override;
    void set_mute(bool muted) override;
    std::optional<format_info> get_format() override;

    // Refuses when `predecessor` has been told to stop meanwhile: nobody would stop its successor.
    bool play_successor(playback_thread& predecessor, const list_info& track, std::shared_ptr<crossfade_join> join);

private:
    bool start_session(const list_info& track, play_manager* owner, std::shared_ptr<crossfade_join> join);
    void retire_session();
    template <class Command>
    void command_sounding(Command command);

    critsec lock_;
    std::shared_ptr<engine_core> owner_hold_{this}; // null once released
    std::unique_ptr<playback_thread> session_;
    play_manager* owner_ = nullptr;
    int volume_ = full_volume;
    bool muted_ = false;
};
