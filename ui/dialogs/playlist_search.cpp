/*
 * Runs a keyword through each playlist's own search and copies what it finds into search_hits. A
 * running_search carries the keyword, options and hits, and is filled either in a plain loop or by
 * the timer of a modal progress dialog. The hits hold offsets into one text buffer and ids instead
 * of pointers, so a later lookup asks the player again and copes with playlists and entries that
 * have gone.
 */
#include "ui/dialogs/playlist_search.h"

#include "common/core/core.h"
#include "common/ui/framed_dialog.h"
#include "common/ui/window.h"
#include "common/ui/window_place.h"
#include "contracts/play_manager.h"
#include "ui/dialogs/resource.h"

namespace {

constexpr int most_lists_without_progress = 2;

play_manager& player() {
    return *core::get_player(true);
}

struct running_search {
    void look_in(playlist& list) {
        const std::vector<list_info*> found =
            list.search(keyword.c_str(), options.by_path, options.by_artist, options.by_title, options.by_album);
        if (!found.empty())
            hits.add(list, found);
    }

    std::wstring keyword;
    search_options options;
    search_hits hits;
};

// Searches one playlist for each timer message. Painting and input come before a timer, so the dialog stays alive; and
// no playlist can be edited or removed while it is being searched, as it could under a worker thread.
class find_progress_dialog : public framed_dialog {
public:
    explicit find_progress_dialog(running_search& search) : framed_dialog(IDD_FIND_PROGRESS), search_(search) {}

private:
    void on_create() override {
        const RECT owner = screen_rect_of(GetWindow(hwnd, GW_OWNER)), own = screen_rect_of(hwnd);
        move_window_to(hwnd, {owner.left + (width_of(owner) - width_of(own)) / 2,
                              owner.top + (height_of(owner) - height_of(own)) / 2});
        // The timer repeats until the dialog closes, and each tick searches one playlist.
        SetTimer(hwnd, 0, USER_TIMER_MINIMUM, nullptr);
    }

    void on_timer(UINT_PTR) override {
        // Looked up by index at each tick, so no playlist pointer is kept between messages. Null
        // means that the index has passed the last playlist.
        playlist* list = player().playlist_at(next_index_++);
        if (!list)
            return close(IDOK);
        set_text(IDC_PROGRESS_PLAYLIST, list->get_name());
        // Paints the name at once; the search below holds up the thread, so an ordinary paint
        // message would come only after it.
        UpdateWindow(item(IDC_PROGRESS_PLAYLIST));
        search_.look_in(*list);
    }

    void on_command(int id, int) override {
        // Leaves `search_` as it is, so the hits of the playlists already searched survive.
        if (id == IDC_PROGRESS_CANCEL)
            close();
    }

    running_search& search_;
    int next_index_ = 0;
};

} // namespace

// The view points into `texts_`, so it holds only until the next add() or clear().
std::wstring_view search_hits::text(std::size_t index, column which) const {
    const hit& found = hits_[index];
    switch (which) {
    case column::display:
        return view_of(found.display);
    case column::playlist_name:
        return view_of(playlists_[found.playlist].first);
    case column::playlist_id:
        return view_of(playlists_[found.playlist].second);
    }
    return {};
}

playlist* search_hits::find_playlist(std::size_t index) const {
    // The texts lie in the buffer without terminators, hence the copy before c_str().
    return player().find_playlist(std::wstring(text(index, column::playlist_id)).c_str());
}

list_info* search_hits::find_entry(std::size_t index) const {
    playlist* list = find_playlist(index);
    // Looks only in the playlist where the entry was found; one that has moved to another playlist
    // counts as gone.
    return list ? list->entry_at(list->find_entry(std::wstring(view_of(hits_[index].entry_id)).c_str())) : nullptr;
}

void search_hits::clear() {
    texts_.clear();
    playlists_.clear();
    hits_.clear();
}

void search_hits::add(playlist& list, const std::vector<list_info*>& entries) {
    hits_.reserve(hits_.size() + entries.size());
    // Name and id are stored once and shared by the hits through the index. The two keep() calls
    // may run in either order, as each span records its own offset.
    playlists_.emplace_back(keep(list.get_name()), keep(list.get_id()));
    const auto playlist = static_cast<std::uint32_t>(playlists_.size() - 1);
    for (const list_info* entry : entries)
        hits_.push_back({playlist, keep(entry->display), keep(entry->entry_id)});
}

search_hits::text_span search_hits::keep(std::wstring_view text) {
    // Taken before the append: with 10 characters in the buffer, a text of 4 gets {10, 4}. Offsets
    // stay right when the buffer grows and moves.
    const text_span span{static_cast<std::uint32_t>(texts_.size()), static_cast<std::uint32_t>(text.size())};
    texts_.append(text);
    return span;
}

search_hits search_playlists(HWND owner, const std::wstring& keyword, const search_options& options, search_hits room) {
    // Before the test of the keyword, so that an empty one returns no hits instead of the earlier
    // ones.
    room.clear();
    if (keyword.empty())
        return room;
    running_search search{keyword, options, std::move(room)};
    if (!options.in_all_playlists) {
        if (playlist* active = player().get_active_playlist())
            search.look_in(*active);
    } else if (player().playlist_count() > most_lists_without_progress) {
        find_progress_dialog(search).run(owner);
    } else {
        for (playlist* list : player().get_playlists())
            search.look_in(*list);
    }
    // A member is not moved implicitly; without std::move the buffers would be copied.
    return std::move(search.hits);
}
