// Favourite albums: tracks that the user puts together by hand under an artist and a title, kept in the file
// "favorates.xml" of the library's data folder. Nothing is held between calls but the marks that tell the menus to
// read the file again. UI thread only.
#pragma once

#include <string>
#include <vector>

#include "contracts/list_info.h"

struct favorite_album {
    // A GUID in braces, made when the album is first saved; compared exactly.
    std::wstring key;
    std::wstring artist;
    std::wstring title;
    std::wstring genre;

    bool operator==(const favorite_album&) const = default;
};

// In file order. A missing or broken file holds no albums.
std::vector<favorite_album> load_favorite_albums();
// The tracks of the album with this key; none when there is no such album.
std::vector<list_info> load_album_tracks(const std::wstring& key);

// Both are false when the file could not be written; it then stays as it was. Saving puts the album last.
bool save_favorite_album(const favorite_album& album, const std::vector<list_info>& tracks);
// True too when there was no such album, and nothing had to be written.
bool delete_favorite_album(const favorite_album& album);

std::wstring new_album_key();

// The order in which the window and the menus show albums: artists by their code units, each spelled as in its first
// album, and within an artist the titles in any letter case.
struct artist_group {
    std::wstring name;
    std::vector<const favorite_album*> albums;
};
std::vector<artist_group> group_albums_by_artist(const std::vector<favorite_album>& albums);
bool album_title_less(const favorite_album* a, const favorite_album* b);

// The two menus of favourite albums read the file again after the window has changed it.
enum class favorite_album_menu_mode : int { open = 0, append = 1 };
void mark_favorite_album_menus();
// Whether the menu must read the file again; the mark is cleared.
bool take_favorite_album_mark(favorite_album_menu_mode mode);
