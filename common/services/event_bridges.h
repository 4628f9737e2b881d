// Turn what the players, their sessions and their streams report into events, on the thread that reports.
#pragma once

#include "common/core/critsec.h"
#include "common/services/player_events.h"
#include "contracts/play_callback.h"
#include "contracts/player_listener.h"
#include "contracts/stream_listener.h"

#include <optional>

// Fires one of two events, by the player that it serves. Not every event has a twin for the mini player.
class event_bridge {
public:
    explicit event_bridge(int player_id) : player_id_(player_id) {}

protected:
    using enum player_event;

    void fire(player_event for_main, std::optional<player_event> for_mini = std::nullopt) const;

    const int player_id_;
};

class player_event_bridge : public static_component<player_listener>, private event_bridge {
public:
    using event_bridge::event_bridge;

    int get_player_id() override { return player_id_; }
    void on_volume(unsigned) override { fire(volume, mini_volume); }
    void on_mute(bool) override { fire(mute, mini_mute); }
    void on_seek(double) override { fire(seek, mini_seek); }
    void on_play(const list_info&) override { fire(play, mini_play); }
    void on_stop(const list_info&) override { fire(stop, mini_stop); }
    void on_pause(const list_info&, bool) override { fire(pause, mini_pause); }
    void on_next(const list_info&) override { fire(next, mini_next); }
    void on_previous(const list_info&) override { fire(previous, mini_previous); }
    void on_track_added(list_info*) override { fire(track_added, mini_track_added); }
    void on_track_inserted(int, list_info*) override { fire(track_inserted, mini_track_inserted); }
    void on_track_deleted(int) override { fire(track_deleted, mini_track_deleted); }
    void on_list_sorted() override { fire(list_sorted, mini_list_sorted); }
    void on_track_info_updated(list_info*) override { fire(track_info_updated); }
    void on_playlist_added(playlist*) override { fire(playlist_added); }
    void on_playlist_deleted(playlist*) override { fire(playlist_deleted); }
    void on_playing_playlist_changed(playlist*) override { fire(playing_playlist_changed); }
    void on_active_playlist_changed(playlist*) override { fire(active_playlist_changed); }
    void on_playlist_moved_forward(playlist*) override { fire(playlist_moved_forward); }
    void on_playlist_moved_backward(playlist*) override { fire(playlist_moved_backward); }
    void on_queue_changed(const std::vector<list_info*>&, const std::vector<playlist*>&) override {
        fire(queue_changed);
    }
};

class playback_event_bridge : public static_component<play_callback>, private event_bridge {
public:
    using event_bridge::event_bridge;

    play_manager* get_player() override;
    void on_track_start(const playback_thread* session, const list_info&, bool changed) override;
    void on_next_track(const playback_thread* session, const list_info&, const list_info* following) override;
    void on_error(const playback_thread* session, play_error) override;
    void on_track_stop(const playback_thread* session, const list_info&, stop_reason reason) override;

private:
    void set_ran_out(const playback_thread* session, bool ran_out);

    critsec lock_; // two sessions report at once during a crossfade
    const playback_thread* current_session_ = nullptr;
    bool ran_out_ = false;
};

class stream_event_bridge : public static_component<stream_listener> {
public:
    bool is_main_player() override { return true; }
    void on_stream_title(stream_title_kind, const wchar_t*, std::int64_t) override {
        fire_player_event(player_event::stream_title);
    }
};
