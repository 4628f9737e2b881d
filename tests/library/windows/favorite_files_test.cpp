/*
 * Checks that favourite albums, favourite stations and the last search survive their XML files,
 * and how albums are grouped by artist. The file tests write either through the save functions or
 * as raw text at data_file's path, then compare what the load functions return, while xmllint
 * judges the output independently of the library's own reader. The grouping test works on a vector
 * in memory, with no file and no loaded libraries.
 */
#include "common/core/text.h"
#include "library/windows/favorite_album_file.h"
#include "library/windows/favorite_stations.h"
#include "library/windows/saved_search.h"
#include "tests/kit/files.h"
#include "tests/kit/judges.h"
#include "tests/kit/libraries.h"

#include <gtest/gtest.h>

namespace {

using texts = std::vector<std::wstring>;

std::wstring data_file(const wchar_t* name) {
    return kit::program_path(std::wstring(L"library\\") + name);
}

// Control characters and markup that the files must carry through.
const list_info awkward_track{.length = 245.5,
                              .channels = 2,
                              .samplerate = 44100,
                              .bitrate = 192,
                              .track = 7,
                              .track_gain = -6.25,
                              .subtrack = true,
                              .path = L"C:\\R&B <live>\\곡 \"1\".mp3",
                              .artist = L"가수\x01 & 밴드",
                              .title = L"제목\t<끝>",
                              .album = L"앨범",
                              .date = L"2004",
                              .genre = L"Rock"};

// XML 1.0 cannot hold U+0001, so the artist comes back without it; the tab in the title is legal
// and must survive. Taking the track by value leaves the shared constant as it was.
list_info as_read_back(list_info track) {
    track.artist = L"가수 & 밴드";
    return track;
}

// Flattens the groups to artist/title lines, so that one comparison checks both the order of the
// groups and the order of the albums within each.
texts titles_of(const std::vector<artist_group>& groups) {
    texts lines;
    for (const artist_group& group : groups)
        for (const favorite_album* album : group.albums)
            lines.push_back(group.name + L"/" + album->title);
    return lines;
}

} // namespace

TEST(favorite_album_file, keeps_albums_with_every_field_of_their_tracks) {
    kit::loaded_libraries libraries;
    const favorite_album album{new_album_key(), L"가수", L"앨범 & 더", L"Pop"};
    ASSERT_EQ(album.key.size(), 38u);
    ASSERT_TRUE(save_favorite_album(album, {awkward_track, {.path = L"C:\\b.mp3"}}));
    ASSERT_TRUE(save_favorite_album({L"{빈}", L"다른", L"무", L""}, {}));

    EXPECT_TRUE(kit::xmllint::accepts(data_file(L"favorates.xml")));
    // XPath counts from 1, so this is awkward_track in the album saved first; 245.5 is written
    // with six decimals.
    EXPECT_EQ(kit::xmllint::xpath(data_file(L"favorates.xml"), "string(//album[1]/path[1]/@length)"), "245.500000");
    EXPECT_EQ(load_favorite_albums(), (std::vector<favorite_album>{album, {L"{빈}", L"다른", L"무", L""}}));
    const std::vector<list_info> tracks = load_album_tracks(album.key);
    ASSERT_EQ(tracks.size(), 2u);
    EXPECT_EQ(tracks[0], as_read_back(awkward_track));
    // Keys match by exact case. The check needs a generated key with at least one capital letter.
    EXPECT_TRUE(load_album_tracks(lower_case(album.key)).empty());
    EXPECT_TRUE(load_album_tracks(L"{빈}").empty());

    // Saving again puts the album last; deleting leaves the other.
    ASSERT_TRUE(save_favorite_album(album, {}));
    // The key already exists, so this save replaces: the album moves behind the other, and its two
    // tracks give way to none.
    EXPECT_EQ(load_favorite_albums().back(), album);
    EXPECT_TRUE(load_album_tracks(album.key).empty());
    ASSERT_TRUE(delete_favorite_album(album));
    EXPECT_EQ(load_favorite_albums().size(), 1u);
}

TEST(favorite_album_file, reads_names_in_any_case_and_numbers_as_far_as_they_go) {
    kit::loaded_libraries libraries;
    kit::write_file(data_file(L"favorates.xml"), R"(<?xml version="1.0"?>
<favorates><ALBUM key="k" Artist="a" TITLE="t">
  <Path track="12abc" channel="abc" length="245.5" whatever="3">C:\x.mp3</Path>
  <path>  </path><path></path><other>C:\y.mp3</other>
  <path TITLE="둘" something="0" subtrack="0">C:\z.mp3</path>
</ALBUM></favorates>)");
    EXPECT_EQ(load_favorite_albums(), (std::vector<favorite_album>{{L"k", L"a", L"t", L""}}));
    const std::vector<list_info> tracks = load_album_tracks(L"k");
    // Three of the four path elements count: the one holding two spaces is kept, the empty one is
    // skipped.
    ASSERT_EQ(tracks.size(), 3u);
    // 12abc reads as 12, while abc yields no number and leaves channels at its default. The
    // subtrack flag is expected although no attribute of this element bears that name.
    EXPECT_EQ(tracks[0], (list_info{.length = 245.5, .track = 12, .subtrack = true, .path = L"C:\\x.mp3"}));
    EXPECT_EQ(tracks[1].path, L"  ");
    EXPECT_EQ(tracks[2], (list_info{.path = L"C:\\z.mp3", .title = L"둘"}));
}

TEST(favorite_album_file, a_broken_file_is_set_aside_not_lost) {
    kit::loaded_libraries libraries;
    kit::write_file(data_file(L"favorates.xml"), "<favorates><album key=");
    EXPECT_TRUE(load_favorite_albums().empty());
    ASSERT_TRUE(save_favorite_album({L"{k}", L"a", L"t", L""}, {}));
    // The unreadable text must be kept byte for byte under the second name by the time the save
    // has put a new file in place.
    EXPECT_EQ(kit::read_file(data_file(L"favorates.xml.broken")), "<favorates><album key=");
    EXPECT_EQ(load_favorite_albums().size(), 1u);
}

TEST(favorite_album_order, sorts_artists_by_code_unit_and_titles_in_any_case) {
    const std::vector<favorite_album> albums = {
        {L"1", L"abba", L"Gamma"}, {L"2", L"Zed", L"x"}, {L"3", L"ABBA", L"beta"}, {L"4", L"가수", L"a"}};
    // Z is 0x5A and a is 0x61, so Zed comes before abba, and Hangul last. ABBA joins the group
    // first spelt abba, where beta precedes Gamma because titles ignore case.
    EXPECT_EQ(titles_of(group_albums_by_artist(albums)), (texts{L"Zed/x", L"abba/beta", L"abba/Gamma", L"가수/a"}));
}

TEST(favorite_stations, the_first_can_be_added_on_a_fresh_installation) {
    kit::loaded_libraries libraries;
    ASSERT_TRUE(add_favorite_station(L"R&B <밤>", L"http://a.example/x?b=1&c=2"));
    // Names are compared without regard to case, so this is a duplicate despite its different
    // address.
    EXPECT_FALSE(add_favorite_station(L"r&b <밤>", L"http://other.example/"));
    EXPECT_TRUE(kit::xmllint::accepts(data_file(L"favorate_cast.xml")));

    std::vector<favorite_station> expected = built_in_stations();
    expected.push_back({L"R&B <밤>", L"http://a.example/x?b=1&c=2"});
    EXPECT_EQ(load_favorite_stations(), expected);
}

TEST(favorite_stations, a_broken_file_is_set_aside_and_a_control_character_does_not_lose_a_station) {
    kit::loaded_libraries libraries;
    kit::write_file(data_file(L"favorate_cast.xml"), "<library><cast name=\"x\"");
    ASSERT_TRUE(save_favorite_stations({{L"이름\x02", L"http://a/"}, {L"둘", L"http://b/"}}));
    EXPECT_TRUE(kit::exists(data_file(L"favorate_cast.xml.broken")));
    // Exactly the saved list returns: the built-in stations are not mixed in.
    EXPECT_EQ(load_favorite_stations(),
              (std::vector<favorite_station>{{L"이름", L"http://a/"}, {L"둘", L"http://b/"}}));
}

TEST(saved_search, brings_back_the_search_its_recent_inputs_and_its_rows) {
    kit::loaded_libraries libraries;
    EXPECT_FALSE(load_saved_search());
    saved_search search{.source = search_source::library,
                        .folder = L"C:\\음악",
                        .condition = L"%title%",
                        .keyword = L"a|b&c",
                        .mode = 1,
                        .sort_format = L"%artist%",
                        .recent_folders = {L"C:\\하나", L"", L"C:\\둘"},
                        .recent_conditions = {L"%title%"},
                        .results = {awkward_track, {.path = L"C:\\b.mp3"}}};
    texts twenty;
    for (int number = 0; number < 20; ++number)
        twenty.push_back(std::to_wstring(number));
    search.recent_sorts = twenty;
    ASSERT_TRUE(save_search(search));
    EXPECT_TRUE(kit::xmllint::accepts(data_file(L"search.xml")));

    const std::optional<saved_search> read = load_saved_search();
    ASSERT_TRUE(read);
    // The source is the library, so the folder is not kept although it was set; with the folder as
    // source, further down, it is.
    EXPECT_EQ(read->folder, L"");
    EXPECT_EQ(read->keyword, L"a|b&c");
    EXPECT_EQ(read->mode, 1);
    // The blank entry is dropped and the others keep their order.
    EXPECT_EQ(read->recent_folders, (texts{L"C:\\하나", L"C:\\둘"}));
    EXPECT_EQ(read->recent_sorts, twenty);
    EXPECT_EQ(read->results, (std::vector<list_info>{as_read_back(awkward_track), {.path = L"C:\\b.mp3"}}));

    search.source = search_source::folder;
    ASSERT_TRUE(save_search(search));
    EXPECT_EQ(load_saved_search()->folder, L"C:\\음악");
    EXPECT_EQ(load_saved_search()->source, search_source::folder);
}
