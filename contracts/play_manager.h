// A player: it owns playlists and a play queue, decides what plays and tells its `player_listener` components of every
// change. There are two, found through `core::get_player`.
//
// One recursive lock guards a player and all its playlists. Playback threads call `get_next`, `track_reached`, which
// changes the current track, the queue and the playing playlist, and `return_taken_tracks`; that is why tracks are
// handed out as copies. The set of playlists and their entries change on the UI thread only.
#pragma once

#include "contracts/component.h"
#include "contracts/list_info.h"
#include "contracts/playlist.h"
#include "contracts/stop_reason.h"

#include <optional>
#include <vector>

class playback_core;

constexpr int main_player_id = 0;
constexpr int mini_player_id = 1;

// What follows a track that ends by itself. Any other value means that nothing does.
enum class play_order : int { sequential = 0, repeat_all = 1, repeat_one = 2, stop_after_current = 3, random = 4 };

class play_manager : public component {
public:
    static constexpr GUID kind = make_guid("{8B4BB3FB-F4A3-465D-9F62-919031CA190F}");
    static constexpr unsigned full_volume = 1000;

    // `main_player_id` or `mini_player_id`.
    virtual int get_id() = 0;

    // Starts the track on a new playback core. A running session is not stopped: call `stop` first.
    virtual void play(const list_info& track) = 0;
    virtual void stop(stop_reason reason) = 0;
    virtual bool is_playing() = 0;
    virtual bool is_paused() = 0;
    virtual void toggle_pause() = 0;

    // The user's commands; both wrap round. False when the player is stopped or there is no such track.
    virtual bool next() = 0;
    virtual bool previous() = 0;

    // The track that the decoder takes after the one it is on: from the queue, else by the play order. With `advance`
    // the decoder is on it; a queued entry is taken, and leaves the queue once it is heard. Nothing while the player is
    // stopped, nor when `asking` is a playback core that the player no longer plays with: a session that was stopped
    // while it waited for the lock.
    virtual std::optional<list_info> get_next(bool advance, const playback_core* asking = nullptr) = 0;
    // A session of `asking` has begun to be heard playing `track`, or could not open it: it becomes the current track.
    // The decoder runs ahead of what is heard by what the output holds.
    virtual void track_reached(const list_info& track, const playback_core* asking) = 0;
    // A session of `asking` has taken its decoder back to the track that is heard, and dropped what it had decoded
    // after it: the tracks that it took come next again. A stop or a new play drops them as well.
    virtual void return_taken_tracks(const playback_core* asking) = 0;
    // The track last started or heard; its `entry_id` finds it in the playing playlist, and the user's next and
    // previous count from it. Nothing while stopped.
    virtual std::optional<list_info> get_current() = 0;

    // In thousandths; more than `full_volume` is taken as `full_volume`.
    virtual unsigned get_volume() = 0;
    virtual void set_volume(unsigned volume) = 0;
    virtual void set_mute(bool muted) = 0;
    virtual bool get_mute() = 0;
    virtual void set_play_order(play_order order) = 0;
    virtual play_order get_play_order() = 0;

    // In seconds. `seek_relative` stays inside the track.
    virtual void seek(double position) = 0;
    virtual void seek_relative(double delta) = 0;
    virtual bool can_seek() = 0;
    virtual double get_position() = 0;

    // The script that makes the display text of new entries. An empty one is ignored.
    virtual void set_title_format(const wchar_t* format) = 0;
    virtual const wchar_t* get_title_format() = 0;

    // The queue points to entries of the playlists. An entry that leaves its playlist leaves the queue too.
    virtual void queue_add(const std::vector<list_info*>& entries, playlist* owner) = 0;
    virtual void queue_remove_at(int index) = 0;
    // Removes every queued entry that has this one's `entry_id`.
    virtual void queue_remove(const list_info& entry) = 0;
    virtual void queue_clear() = 0;
    // Replaces both vectors: the queued entries and, in step, the playlist of each.
    virtual void get_queue(std::vector<list_info*>& entries, std::vector<playlist*>& owners) = 0;

    // Playlists are named by `playlist::get_id`, in any letter case. The playing one is where the next track comes
    // from; the active one is on show. The first playlist added becomes the playing one.
    virtual playlist* add_playlist(const wchar_t* name, bool activate) = 0;
    // Removes the playlist and its stored file, provided that it is the active one and not the only one.
    virtual void remove_playlist(const wchar_t* id) = 0;
    // Leaves the stored files alone.
    virtual void remove_all_playlists() = 0;
    virtual int playlist_count() = 0;
    // -1 for an unknown id.
    virtual int find_playlist_index(const wchar_t* id) = 0;
    virtual playlist* find_playlist(const wchar_t* id) = 0;
    virtual std::vector<playlist*> get_playlists() = 0;
    // Null for an index outside the collection.
    virtual playlist* playlist_at(int index) = 0;
    virtual void set_playing_playlist(const wchar_t* id) = 0;
    virtual playlist* get_playing_playlist() = 0;
    // Reads the playlist's file on first use, and brings back the rows that were selected when it was last on show.
    virtual void set_active_playlist(const wchar_t* id) = 0;
    virtual playlist* get_active_playlist() = 0;
    // Forward is towards index 0.
    virtual void move_playlist_forward(const wchar_t* id) = 0;
    virtual void move_playlist_backward(const wchar_t* id) = 0;
};
