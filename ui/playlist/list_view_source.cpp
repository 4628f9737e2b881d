/*
 * Passes calls from other libraries on to the view of one player's list window, which is looked up
 * afresh each time. While that window is not open, counts and positions read as 0, selections add
 * nothing, commands do nothing and no data object is made.
 */
#include "ui/playlist/list_view_source.h"

#include "common/ui/data_object.h"
#include "ui/playlist/list_window.h"
#include "ui/playlist/row_listener.h"

namespace {

// Adds at the end, so what the caller's vector already holds is kept.
template <class Item>
void append(std::vector<Item>& to, const std::vector<Item>& items) {
    to.insert(to.end(), items.begin(), items.end());
}

} // namespace

// The view is a member of the window, so the pointer is good only as long as the window is. It is
// fetched per call and never stored.
playlist_view* list_view_source::open_view() const {
    list_window* window = list_window_of(player_id_);
    return window ? &window->view : nullptr;
}

bool list_view_source::is_main_list() {
    return player_id_ == main_player_id;
}

int list_view_source::get_count() {
    return open_view() ? open_view()->row_count() : 0;
}

void list_view_source::get_selected_indices(std::vector<int>& rows) {
    if (playlist_view* view = open_view())
        append(rows, view->selected_rows());
}

void list_view_source::get_selected_data(std::vector<list_info*>& tracks) {
    // These point to entries that a removal from the playlist frees, so they must not be kept
    // across an edit.
    if (playlist_view* view = open_view())
        append(tracks, view->selected_entries());
}

int list_view_source::get_selected_count() {
    return open_view() ? open_view()->selected_count() : 0;
}

void list_view_source::select(int row, bool on) {
    if (playlist_view* view = open_view())
        view->select(row, on);
}

void list_view_source::ensure_visible(int row) {
    if (playlist_view* view = open_view())
        view->scroll_into_view(row);
}

int list_view_source::get_top_index() {
    return open_view() ? open_view()->get_top_index() : 0;
}

void list_view_source::set_top_index(int row) {
    if (playlist_view* view = open_view())
        view->scroll_to(row);
}

int list_view_source::get_count_per_page() {
    return open_view() ? open_view()->get_count_per_page() : 0;
}

data_object* list_view_source::create_data_object(const std::vector<list_info>& tracks) {
    // The view is merely tested here: the object is built from `tracks`, and the caller receives
    // it as a raw pointer.
    return open_view() ? new data_object(tracks) : nullptr;
}
