// The sessions that are no core's current one any more. They play on until they finish, and a timer of the UI thread
// then deletes them. Until then they are heard, so the player's controls reach them through `command_sounding`.
#pragma once

#include "common/core/timer.h"
#include "playback/playback_thread.h"

#include <algorithm>
#include <vector>

class retired_threads : private timer {
public:
    // First called while the library loads, which ties the timer to the UI thread.
    static retired_threads& instance();

    // Safe on any thread.
    void add(std::unique_ptr<playback_thread> session);
    // Aborts every session and waits for it.
    void end_all();
    // Runs `command` on the `session_commands` of each session of `owner` that still sounds, under the list's lock.
    template <class Command>
    void command_sounding(const play_manager* owner, Command command) {
        auto_sync guard(lock_);
        for (auto& session : sessions_)
            if (session->owner() == owner && !session->control().has_ended())
                command(session->control());
    }

    // Whether a session of `owner` that still sounds is paused.
    bool holds_any(const play_manager* owner) {
        auto_sync guard(lock_);
        return std::ranges::any_of(sessions_, [owner](const auto& session) {
            return session->owner() == owner && !session->control().has_ended() && session->control().is_paused();
        });
    }

private:
    using session_list = std::vector<std::unique_ptr<playback_thread>>;

    retired_threads();
    ~retired_threads() override;
    void on_timer() override;
    session_list take_all();

    critsec lock_;
    session_list sessions_;
};
