/*
 * Serves the menu from a cached list of captions: get_count rebuilds it when needs_reading says
 * so, and get_caption and execute check their index against that same cache.
 */
#include "library/windows/favorites_menu.h"

#include "library/windows/library_window.h"

menu_position favorites_menu::get_menu_position() {
    return mode == favorites_menu_mode::open ? menu_position::file_open : menu_position::playlist_add;
}

int favorites_menu::get_count() {
    if (needs_reading())
        captions_ = read_items();
    return static_cast<int>(captions_.size());
}

// The pointer lies inside captions_ and goes stale when get_count next rebuilds it.
void favorites_menu::get_caption(int index, const wchar_t** caption) {
    *caption = index >= 0 && index < std::ssize(captions_) ? captions_[index].c_str() : nullptr;
}

void favorites_menu::execute(int index, const std::vector<list_info*>&) {
    if (index < 0 || index >= std::ssize(captions_))
        return;
    std::vector<list_info> tracks = tracks_of(index);
    track_pointers pointers;
    for (list_info& track : tracks)
        pointers.push_back(&track);
    if (mode == favorites_menu_mode::open)
        play_tracks(pointers);
    else
        add_tracks_to_playlist(pointers);
}
