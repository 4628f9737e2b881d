#include "library/windows/favorite_album_file.h"

#include <objbase.h>

#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "common/core/files.h"
#include "common/core/text.h"
#include "common/core/xml_reader.h"
#include "common/core/xml_writer.h"
#include "library/track_attributes.h"
#include "library/windows/library_window.h"

namespace {

constexpr const wchar_t* file_name = L"favorates.xml";

std::array<bool, 2> menu_marks{true, true};

struct stored_album {
    favorite_album album;
    std::vector<list_info> tracks;
};

struct album_file {
    std::vector<stored_album> albums;
    xml_read_result state = xml_read_result::missing;
};

album_file read_album_file(bool with_tracks) {
    album_file file;
    std::vector<list_info> pending;
    file.state = read_xml_file(library_data_file(file_name), [&](const xml_element& element) {
        if (element.depth() == 2 && with_tracks && element.is("path") && element.parent()->is("album")) {
            list_info track{.path = element.text()};
            if (track.path.empty())
                return;
            read_track_attributes(element, track);
            pending.push_back(std::move(track));
        } else if (element.depth() == 1) {
            if (element.is("album"))
                file.albums.push_back({{element.attribute("key"), element.attribute("artist"),
                                        element.attribute("title"), element.attribute("genre")},
                                       std::move(pending)});
            pending.clear();
        }
    });
    return file;
}

bool write_album_file(const album_file& file) {
    const std::wstring path = library_data_file(file_name);
    if (file.state == xml_read_result::broken && !set_file_aside(path))
        return false;
    xml_writer out(path);
    out.begin("favorates");
    for (const auto& [album, tracks] : file.albums) {
        out.begin("album")
            .attribute("key", album.key)
            .attribute("artist", album.artist)
            .attribute("title", album.title)
            .attribute("genre", album.genre);
        for (const list_info& track : tracks) {
            out.begin("path");
            write_track_attributes(out, track);
            out.text(track.path).end();
        }
        out.end();
    }
    return out.commit();
}

void remove_album(album_file& file, const std::wstring& key) {
    std::erase_if(file.albums, [&](const stored_album& stored) { return stored.album.key == key; });
}

} // namespace

std::vector<favorite_album> load_favorite_albums() {
    std::vector<favorite_album> albums;
    for (stored_album& stored : read_album_file(false).albums)
        albums.push_back(std::move(stored.album));
    return albums;
}

std::vector<list_info> load_album_tracks(const std::wstring& key) {
    for (stored_album& stored : read_album_file(true).albums)
        if (stored.album.key == key)
            return std::move(stored.tracks);
    return {};
}

bool save_favorite_album(const favorite_album& album, const std::vector<list_info>& tracks) {
    album_file file = read_album_file(true);
    remove_album(file, album.key);
    file.albums.push_back({album, tracks});
    return write_album_file(file);
}

bool delete_favorite_album(const favorite_album& album) {
    album_file file = read_album_file(true);
    const std::size_t count = file.albums.size();
    remove_album(file, album.key);
    return file.albums.size() == count || write_album_file(file);
}

std::wstring new_album_key() {
    GUID id{};
    if (FAILED(CoCreateGuid(&id)))
        return {};
    std::array<wchar_t, 40> text{};
    return StringFromGUID2(id, text.data(), int(text.size())) ? std::wstring(text.data()) : std::wstring();
}

std::vector<artist_group> group_albums_by_artist(const std::vector<favorite_album>& albums) {
    std::vector<artist_group> groups;
    std::map<std::wstring, std::size_t> by_artist;
    for (const favorite_album& album : albums) {
        auto [place, added] = by_artist.try_emplace(lower_case(album.artist), groups.size());
        if (added)
            groups.push_back({album.artist, {}});
        groups[place->second].albums.push_back(&album);
    }
    std::ranges::stable_sort(groups, {}, &artist_group::name);
    for (artist_group& group : groups)
        std::ranges::stable_sort(group.albums, album_title_less);
    return groups;
}

bool album_title_less(const favorite_album* a, const favorite_album* b) {
    return compare_ignoring_case(a->title, b->title) < 0;
}

void mark_favorite_album_menus() {
    menu_marks.fill(true);
}

bool take_favorite_album_mark(favorite_album_menu_mode mode) {
    return std::exchange(menu_marks[static_cast<int>(mode)], false);
}
