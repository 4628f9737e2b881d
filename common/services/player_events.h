// The events of the two players and their playlists.
#pragma once

#include "contracts/event_def.h"
#include "contracts/module.h"

#include <list>

enum class player_event {
    mute,
    volume,
    pause,
    previous,
    next,
    playlist_finished,
    stop,
    play,
    seek,
    track_changed,
    track_started,
    stream_title,
    track_added,
    track_inserted,
    track_deleted,
    list_sorted,
    track_info_updated,
    playlist_added,
    playlist_deleted,
    playing_playlist_changed,
    active_playlist_changed,
    playlist_moved_forward,
    playlist_moved_backward,
    queue_changed,
    mini_track_started,
    mini_track_changed,
    mini_seek,
    mini_play,
    mini_stop,
    mini_playlist_finished,
    mini_next,
    mini_previous,
    mini_pause,
    mini_volume,
    mini_mute,
    mini_track_added,
    mini_track_inserted,
    mini_track_deleted,
    mini_list_sorted,
};

// On the calling thread.
void fire_player_event(player_event event);

// Registers them all, so that lookups meet them in the order above.
class player_event_registrars {
public:
    player_event_registrars();

private:
    std::list<pointer_component_registrar<event_def>> records_;
};
