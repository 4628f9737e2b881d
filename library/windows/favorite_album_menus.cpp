#include "library/windows/favorite_album_menus.h"

#include "library/windows/favorite_album_window.h"
#include "library/windows/library_window.h"

menu_position favorite_album_menu::get_menu_position() {
    return mode_ == favorite_album_menu_mode::open ? menu_position::file_open : menu_position::playlist_add;
}

int favorite_album_menu::get_count() {
    if (take_favorite_album_mark(mode_)) {
        albums_ = load_favorite_albums();
        captions_.clear();
        keys_.clear();
        const wchar_t* submenu =
            mode_ == favorite_album_menu_mode::open ? L"즐겨찾기 앨범 열기|" : L"즐겨찾기 앨범 추가|";
        for (const artist_group& group : group_albums_by_artist(albums_))
            for (const favorite_album* album : group.albums) {
                captions_.push_back(submenu + group.name + L"|" + album->title);
                keys_.push_back(album->key);
            }
    }
    return static_cast<int>(captions_.size());
}

void favorite_album_menu::get_caption(int index, const wchar_t** caption) {
    *caption = index >= 0 && index < std::ssize(captions_) ? captions_[index].c_str() : nullptr;
}

void favorite_album_menu::execute(int index, const std::vector<list_info*>&) {
    if (index < 0 || index >= std::ssize(keys_))
        return;
    std::vector<list_info> tracks = load_album_tracks(keys_[index]);
    track_pointers pointers;
    for (list_info& track : tracks)
        pointers.push_back(&track);
    if (mode_ == favorite_album_menu_mode::open)
        play_tracks(pointers);
    else
        add_tracks_to_playlist(pointers);
}

void new_favorite_album_menu::get_caption(int index, const wchar_t** caption) {
    *caption = index == 0 ? L"즐겨찾기 앨범 추가" : nullptr;
}

void new_favorite_album_menu::execute(int index, const std::vector<list_info*>& selection) {
    if (index == 0)
        open_favorite_album_window_with(selection);
}

bool new_favorite_album_menu::is_disabled(int index) {
    return index == 0 && is_favorite_album_window_open();
}
