// The base of the two windows' player listeners: it keeps the rows of a list window in step with its player.
#pragma once

#include "contracts/play_manager.h"
#include "contracts/player_listener.h"

class list_window;

// Null while that player's window does not exist.
list_window* list_window_of(int player_id);

class row_listener : public static_component<player_listener> {
public:
    explicit row_listener(int player_id) : player_id_(player_id) {}

    int get_player_id() override { return player_id_; }
    void on_track_added(list_info* entry) override;
    void on_track_inserted(int index, list_info* entry) override;
    void on_track_deleted(int index) override;
    void on_list_sorted() override;
    void on_track_info_updated(list_info* entry) override;
    void on_active_playlist_changed(playlist* list) override;

private:
    int player_id_;
};
