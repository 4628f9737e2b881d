#include "library/windows/favorite_album_menus.h"

#include "library/windows/favorite_album_window.h"
#include "library/windows/library_window.h"

bool favorite_album_menu::needs_reading() {
    return take_favorite_album_mark(mode);
}

std::vector<std::wstring> favorite_album_menu::read_items() {
    const std::vector<favorite_album> albums = load_favorite_albums();
    const wchar_t* submenu = mode == favorites_menu_mode::open ? L"즐겨찾기 앨범 열기|" : L"즐겨찾기 앨범 추가|";
    std::vector<std::wstring> captions;
    keys_.clear();
    for (const artist_group& group : group_albums_by_artist(albums))
        for (const favorite_album* album : group.albums) {
            captions.push_back(submenu + group.name + L"|" + album->title);
            keys_.push_back(album->key);
        }
    return captions;
}

std::vector<list_info> favorite_album_menu::tracks_of(int index) {
    return load_album_tracks(keys_[index]);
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
