// A main player without playlists, for driving the engine by itself.
#pragma once

#include "contracts/play_manager.h"

// Meets the whole player interface with the least an engine can be given: commands do nothing and
// questions get an empty answer, which is false, zero, a null pointer or an empty optional or
// list. Only get_id has a real value, that of the main player. No state is kept, so what is set
// cannot be read back: after set_volume(500) the volume is still 0.
class idle_player : public static_component<play_manager> {
public:
    int get_id() override { return main_player_id; }
    // No track follows, so a session given this player has nothing to go on to after its first.
    std::optional<list_info> get_next(bool, const playback_core*) override { return {}; }
    void track_reached(const list_info&, const playback_core*) override {}
    void return_taken_tracks(const playback_core*) override {}
    void play(const list_info&) override {}
    void stop(stop_reason) override {}
    bool is_playing() override { return {}; }
    bool is_paused() override { return {}; }
    void toggle_pause() override {}
    bool next() override { return {}; }
    bool previous() override { return {}; }
    std::optional<list_info> get_current() override { return {}; }
    unsigned get_volume() override { return {}; }
    void set_volume(unsigned) override {}
    void set_mute(bool) override {}
    bool get_mute() override { return {}; }
    void set_play_order(play_order) override {}
    play_order get_play_order() override { return {}; }
    void seek(double) override {}
    void seek_relative(double) override {}
    bool can_seek() override { return {}; }
    double get_position() override { return {}; }
    void set_title_format(const wchar_t*) override {}
    // A null pointer, not an empty string.
    const wchar_t* get_title_format() override { return {}; }
    void queue_add(const std::vector<list_info*>&, playlist*) override {}
    void queue_remove_at(int) override {}
    void queue_remove(const list_info&) override {}
    void queue_clear() override {}
    // Leaves both lists as the caller passed them.
    void get_queue(std::vector<list_info*>&, std::vector<playlist*>&) override {}
    // Null even for a playlist just asked for, so a caller must not use the result unchecked.
    playlist* add_playlist(const wchar_t*, bool) override { return {}; }
    void remove_playlist(const wchar_t*) override {}
    void remove_all_playlists() override {}
    int playlist_count() override { return {}; }
    int find_playlist_index(const wchar_t*) override { return {}; }
    playlist* find_playlist(const wchar_t*) override { return {}; }
    std::vector<playlist*> get_playlists() override { return {}; }
    playlist* playlist_at(int) override { return {}; }
    void set_playing_playlist(const wchar_t*) override {}
    playlist* get_playing_playlist() override { return {}; }
    void set_active_playlist(const wchar_t*) override {}
    playlist* get_active_playlist() override { return {}; }
    void move_playlist_forward(const wchar_t*) override {}
    void move_playlist_backward(const wchar_t*) override {}
};
