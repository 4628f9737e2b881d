#include "common/services/event_bridges.h"

#include "common/core/core.h"

#include <utility>

void event_bridge::fire(player_event for_main, std::optional<player_event> for_mini) const {
    if (std::optional<player_event> event = player_id_ == main_player_id ? for_main : for_mini)
        fire_player_event(*event);
}

play_manager* playback_event_bridge::get_player() {
    return core::get_player(player_id_ == main_player_id);
}

void playback_event_bridge::on_track_start(const playback_thread* session, const list_info&, bool changed) {
    {
        // A short last track begins to be heard only after its session has learnt that nothing follows.
        auto_sync guard(lock_);
        if (std::exchange(current_session_, session) != session)
            ran_out_ = false;
    }
    if (changed)
        fire(track_changed, mini_track_changed);
    fire(track_started, mini_track_started);
}

void playback_event_bridge::on_next_track(const playback_thread* session, const list_info&,
                                          const list_info* following) {
    set_ran_out(session, !following);
}

void playback_event_bridge::on_error(const playback_thread* session, play_error) {
    set_ran_out(session, false);
}

// A session also ends by itself after an error and after handing over to a crossfade. Neither is the end of the list,
// on which the computer may be shut down.
void playback_event_bridge::on_track_stop(const playback_thread* session, const list_info&, stop_reason reason) {
    bool finished = false;
    {
        auto_sync guard(lock_);
        if (session == current_session_) {
            finished = ran_out_ && reason == stop_reason::ended;
            current_session_ = nullptr;
        }
    }
    if (finished)
        fire(playlist_finished, mini_playlist_finished);
}

void playback_event_bridge::set_ran_out(const playback_thread* session, bool ran_out) {
    auto_sync guard(lock_);
    if (session == current_session_)
        ran_out_ = ran_out;
}
