/*
 * Checks how core::add_file turns one path into track records, be it a single file, a playlist on
 * disk or a playlist at an address. Two helpers write playlist files and reduce the resulting
 * records to their paths. The tests keep a kit::loaded_libraries alive for their whole body,
 * because the .toy, .list and .box formats are components that a library registers.
 */
#include "common/core/core.h"
#include "common/core/text.h"
#include "contracts/list_info.h"
#include "tests/kit/files.h"
#include "tests/kit/libraries.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

std::wstring write_list(const std::wstring& path, const std::vector<std::wstring>& lines) {
    kit::write_file(path, to_utf8(join(lines, L"\n")));
    return path;
}

std::vector<std::wstring> paths_added_for(const std::wstring& path) {
    std::vector<list_info> tracks;
    // EXPECT rather than ASSERT, since gtest's ASSERT macros return without a value and this
    // function returns one.
    EXPECT_TRUE(core::add_file(path.c_str(), tracks));
    std::vector<std::wstring> paths;
    for (const list_info& track : tracks)
        paths.push_back(track.path);
    return paths;
}

TEST(add_file, fills_the_record_from_the_tag) {
    kit::loaded_libraries libraries;
    // Field text is not always a bare number: "07/15" gives track 7 and "-6.20 dB" gives -6.2. The
    // peak "nan" must leave no trace, as the expected record sets no peak.
    auto file = kit::temp_file(L"노래.toy", "ARTIST=가수\nTITLE=제목\nYEAR=1999\nTRACK=07/15\n"
                                            "replaygain_track_gain=-6.20 dB\nreplaygain_album_gain=+1.5\n"
                                            "replaygain_track_peak=nan");
    std::vector<list_info> tracks;

    ASSERT_TRUE(core::add_file(file.c_str(), tracks));
    // The failing calls get the same vector, so the single record expected below also shows that
    // they append nothing.
    EXPECT_FALSE(core::add_file(kit::temp_path(L"missing.toy").c_str(), tracks));
    EXPECT_FALSE(core::add_file(kit::temp_file(L"notes.txt", "").c_str(), tracks));
    EXPECT_FALSE(core::add_file(nullptr, tracks));

    // The format comes from toy_tag, whose bitrate of 127.9 loses its fraction here.
    EXPECT_THAT(tracks, ElementsAre(list_info{.length = 2.5,
                                              .channels = 1,
                                              .samplerate = 8000,
                                              .bitrate = 127,
                                              .track = 7,
                                              .track_gain = -6.2,
                                              .album_gain = 1.5,
                                              .path = file,
                                              .artist = L"가수",
                                              .title = L"제목",
                                              .date = L"1999"}));
}

TEST(add_file, expands_nested_playlists_and_ends_where_one_lists_itself) {
    kit::loaded_libraries libraries;
    auto song = kit::temp_file(L"a.toy", "");
    // Spells outer.list with a ".\" and other case, so the loop cannot be noticed by comparing the
    // text of the paths.
    auto inner = write_list(kit::temp_path(L"inner.list"), {song, kit::temp_path(L".\\OUTER.list")});
    auto outer = write_list(kit::temp_path(L"outer.list"),
                            {inner, kit::temp_path(L"missing.toy"), L"x.box", L"HTTP://127.0.0.1/radio", inner});

    // inner gives song and stops at OUTER.list, the path without a file gives nothing, and x.box
    // gives two subtracks. The second inner gives song again: a repeated list is expanded anew,
    // and just a list still being expanded is refused.
    EXPECT_THAT(paths_added_for(outer), ElementsAre(song, L"1|x.box", L"2|x.box", L"HTTP://127.0.0.1/radio", song));
}

TEST(add_file, takes_only_addresses_from_a_fetched_playlist) {
    kit::loaded_libraries libraries;
    auto song = kit::temp_file(L"a.toy", "");
    write_list(kit::program_path(L"nested.list"), {L"mms://127.0.0.1/one"});
    // The two local paths are dropped. The plain nested.list address is expanded to its mms
    // address, while the titled one stays an entry. The bar in the last address becomes %7C, so it
    // no longer has the "1|x.box" shape of a subtrack.
    write_list(kit::program_path(L"station.list"),
               {song, song + L">titled", L"http://127.0.0.1/nested.list", L"http://127.0.0.1/nested.list>titled",
                L"http://127.0.0.1/a|C:\\private.zip"});

    // toy_reader uses just the file name of an address, so both schemes read the same
    // station.list.
    for (const wchar_t* address : {L"http://127.0.0.1/station.list", L"ftp://127.0.0.1/station.list"})
        EXPECT_THAT(paths_added_for(address), ElementsAre(L"mms://127.0.0.1/one", L"http://127.0.0.1/nested.list",
                                                          L"http://127.0.0.1/a%7CC:\\private.zip"));
}

} // namespace
