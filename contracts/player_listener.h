// Hears of every change of one player and of its playlists.
//
// Calls come on the thread that made the change, with the player's lock held; a listener may call the player back.
// `on_queue_changed` and `on_playing_playlist_changed` also come from playback threads, so they must post to a window
// and never send to it.
#pragma once

#include "contracts/component.h"
#include "contracts/play_manager.h"

#include <vector>

class player_listener : public component {
public:
    static constexpr GUID kind = make_guid("{F940646A-2AC8-49D9-8173-9B5E7787CFE2}");

    // `main_player_id` or `mini_player_id`.
    virtual int get_player_id() = 0;

    virtual void on_volume(unsigned /*volume*/) {}
    virtual void on_mute(bool /*muted*/) {}
    virtual void on_seek(double /*position*/) {}

    // The tracks are copies, valid during the call; their `entry_id` leads to the playlist entry.
    virtual void on_play(const list_info& /*track*/) {}
    virtual void on_stop(const list_info& /*track*/) {}
    virtual void on_pause(const list_info& /*track*/, bool /*paused*/) {}
    virtual void on_next(const list_info& /*track*/) {}
    virtual void on_previous(const list_info& /*track*/) {}

    // These do not say which playlist changed. The entries are the playlist's own, valid until they are removed.
    virtual void on_track_added(list_info* /*entry*/) {}
    virtual void on_track_inserted(int /*index*/, list_info* /*entry*/) {}
    // The entry is still in the list.
    virtual void on_track_deleted(int /*index*/) {}
    virtual void on_list_sorted() {}
    // Holds a place in the order of operations; no player sends it.
    virtual void reserved() {}
    virtual void on_track_info_updated(list_info* /*entry*/) {}

    virtual void on_playlist_added(playlist* /*list*/) {}
    // The playlist is still in the collection.
    virtual void on_playlist_deleted(playlist* /*list*/) {}
    // Null when the player has no playlist.
    virtual void on_playing_playlist_changed(playlist* /*list*/) {}
    virtual void on_active_playlist_changed(playlist* /*list*/) {}
    virtual void on_playlist_moved_forward(playlist* /*list*/) {}
    virtual void on_playlist_moved_backward(playlist* /*list*/) {}

    virtual void on_queue_changed(const std::vector<list_info*>& /*queue*/, const std::vector<playlist*>& /*owners*/) {}
};
