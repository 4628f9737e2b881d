// A player's collection of playlists, and what its view showed of each.
#include "common/core/text.h"
#include "playlist/player.h"
#include "playlist/player_playlist.h"

#include <algorithm>

playlist* player::add_playlist(const wchar_t* name, bool activate) {
    // The player shares ownership through playlists_; the caller gets a plain pointer that is good
    // until the list is removed.
    auto list = std::make_shared<player_playlist>(*this, or_empty(name));
    append_playlist(list, activate);
    return list.get();
}

void player::add_stored_playlist(const std::wstring& id, const std::wstring& name) {
    append_playlist(std::make_shared<player_playlist>(*this, name, id), false);
}

void player::append_playlist(std::shared_ptr<player_playlist> list, bool activate) {
    auto_sync sync(lock_);
    // Done before the first report, so that listeners hear of the first playlist too.
    collect_listeners();
    // Has to come before active_ changes, since it writes what the view shows into the list that
    // is active now.
    save_view_state();
    playlists_.push_back(list);
    notify(&player_listener::on_playlist_added, list.get());
    if (activate) {
        active_ = list.get();
        notify(&player_listener::on_active_playlist_changed, active_);
    }
    // The first playlist becomes the playing one even when it is not activated.
    if (!playing_) {
        playing_ = list.get();
        notify(&player_listener::on_playing_playlist_changed, playing_);
    }
}

void player::remove_playlist(const wchar_t* id) {
    int index = find_playlist_index(id);
    // Only the active playlist can be removed, and not when it is the last one left.
    if (index < 0 || playlist_count() == 1 || playlist_at(index) != get_active_playlist())
        return;
    // These shared pointers keep both lists alive while load runs, and the removed one until its
    // file is deleted at the end.
    std::shared_ptr removed = playlists_[index];
    // The list before it takes over, or the one after it when the first is removed: removing index
    // 3 activates 2, removing 0 activates 1.
    std::shared_ptr replacement = playlists_[index == 0 ? 1 : index - 1];
    // Loaded before the lock is taken, as the lock must not be held while a file is read.
    replacement->load();

    auto_sync sync(lock_);
    // The report of a damaged file dispatches messages, whose handlers may have changed the collection.
    index = find_playlist_index(removed->get_id());
    if (index < 0 || find_playlist_index(replacement->get_id()) < 0)
        return;
    drop_playlist(index);
    active_ = replacement.get();
    // drop_playlist has cleared playing_ if the removed list was the playing one.
    if (!playing_)
        playing_ = active_;
    for (player_listener* listener : listeners_) {
        listener->on_active_playlist_changed(active_);
        listener->on_playing_playlist_changed(playing_);
    }
    // Comes after the reports, so listeners know the new active list before its rows are selected.
    restore_view_state();
    removed->delete_stored_file();
}

// Unlike remove_playlist, this takes the last list too and names no successor, so playing_ and
// active_ end up null.
void player::remove_all_playlists() {
    auto_sync sync(lock_);
    while (!playlists_.empty())
        drop_playlist(playlist_count() - 1);
}

// The list is emptied while it is still on show, so that its rows and the list agree during every report.
void player::drop_playlist(int index) {
    // A copy of the pointer, not a reference: the list must outlive its place in the vector for
    // the comparisons below.
    std::shared_ptr list = playlists_[index];
    notify(&player_listener::on_playlist_deleted, list.get());
    list->discard();
    // Erased by value, since a handler of the reports above may have moved it to another index.
    std::erase(playlists_, list);
    if (playing_ == list.get())
        playing_ = nullptr;
    if (decoded_in_ == list.get())
        decoded_in_ = nullptr;
    if (active_ == list.get())
        active_ = nullptr;
}

int player::playlist_count() {
    auto_sync sync(lock_);
    return static_cast<int>(playlists_.size());
}

int player::find_playlist_index(const wchar_t* id) {
    auto_sync sync(lock_);
    auto found = std::ranges::find_if(
        playlists_, [&](const auto& list) { return equal_ignoring_case(list->get_id(), or_empty(id)); });
    return found == playlists_.end() ? -1 : static_cast<int>(found - playlists_.begin());
}

playlist* player::find_playlist(const wchar_t* id) {
    return playlist_at(find_playlist_index(id));
}

std::vector<playlist*> player::get_playlists() {
    auto_sync sync(lock_);
    std::vector<playlist*> lists;
    for (const auto& list : playlists_)
        lists.push_back(list.get());
    return lists;
}

playlist* player::playlist_at(int index) {
    return own_playlist_at(index);
}

player_playlist* player::own_playlist_at(int index) {
    auto_sync sync(lock_);
    // A null result for a row out of range also serves as the bounds check in move_playlist and
    // for the -1 of find_playlist_index.
    return index >= 0 && index < playlist_count() ? playlists_[index].get() : nullptr;
}

void player::set_playing_playlist(const wchar_t* id) {
    auto_sync sync(lock_);
    if (player_playlist* list = own_playlist_at(find_playlist_index(id)))
        playing_ = list;
    // Sent even when the id is unknown and nothing changed.
    notify(&player_listener::on_playing_playlist_changed, playing_);
}

playlist* player::get_playing_playlist() {
    auto_sync sync(lock_);
    return playing_;
}

void player::set_active_playlist(const wchar_t* id) {
    // Copied, because load may dispatch messages, and `id` may point into a playlist that a
    // handler removes. For the same reason the list is looked up anew under the lock.
    const std::wstring wanted = or_empty(id);
    if (player_playlist* list = own_playlist_at(find_playlist_index(wanted.c_str())))
        list->load();

    auto_sync sync(lock_);
    save_view_state();
    if (player_playlist* list = own_playlist_at(find_playlist_index(wanted.c_str())))
        active_ = list;
    notify(&player_listener::on_active_playlist_changed, active_);
    restore_view_state();
}

playlist* player::get_active_playlist() {
    auto_sync sync(lock_);
    return active_;
}

void player::move_playlist_forward(const wchar_t* id) {
    move_playlist(id, -1, &player_listener::on_playlist_moved_forward);
}

void player::move_playlist_backward(const wchar_t* id) {
    move_playlist(id, +1, &player_listener::on_playlist_moved_backward);
}

void player::move_playlist(const wchar_t* id, int step, void (player_listener::*report)(playlist*)) {
    auto_sync sync(lock_);
    int index = find_playlist_index(id);
    // There is no neighbour at either end: index 0 with step -1 asks for -1 and gets null.
    if (index < 0 || !playlist_at(index + step))
        return;
    std::swap(playlists_[index], playlists_[index + step]);
    // After the swap the moved list is at its new index.
    notify(report, playlist_at(index + step));
}

void player::save_view_state() {
    if (!active_ || !view_)
        return;
    // Starts a fresh state, which drops the rows selected at the last save before the view fills
    // in the present ones.
    active_->view = {.top_row = view_->get_top_index()};
    view_->get_selected_indices(active_->view.selected_rows);
}

void player::restore_view_state() {
    if (!active_ || !view_)
        return;
    for (int row : active_->view.selected_rows)
        view_->select(row, true);
    // Set last, so that the saved scroll position holds even if selecting rows scrolls the view.
    view_->set_top_index(active_->view.top_row);
}
