/*
 * Forwards a player's track and playlist events to the view of the window showing that player,
 * which is looked up anew for every event, so that no pointer to a destroyed window is kept.
 */
#include "ui/playlist/row_listener.h"

#include "ui/mini_player/mini_player_window.h"
#include "ui/playlist/playlist_window.h"

list_window* list_window_of(int player_id) {
    // Any id but the main player's means the mini player.
    if (player_id == main_player_id)
        return playlist_window::instance();
    return mini_player_window::instance();
}

void row_listener::on_track_added(list_info*) {
    // Events for a window that does not exist are dropped; the entry itself is not passed on.
    if (list_window* window = list_window_of(player_id_))
        window->view.on_track_added();
}

void row_listener::on_track_inserted(int index, list_info* entry) {
    if (list_window* window = list_window_of(player_id_))
        window->view.on_track_inserted(index, entry);
}

void row_listener::on_track_deleted(int index) {
    if (list_window* window = list_window_of(player_id_))
        window->view.on_track_deleted(index);
}

void row_listener::on_list_sorted() {
    if (list_window* window = list_window_of(player_id_))
        window->view.on_list_sorted();
}

void row_listener::on_track_info_updated(list_info* entry) {
    if (list_window* window = list_window_of(player_id_))
        window->view.on_track_info_updated(entry);
}

void row_listener::on_active_playlist_changed(playlist*) {
    if (list_window* window = list_window_of(player_id_))
        window->view.on_active_playlist_changed();
}
