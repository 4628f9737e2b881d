/*
 * Checks files that hold several tracks: chained Ogg files, cue sheets and archives. Each test
 * builds a container from generated sounds, lists it with tracks_of, and then plays entries
 * through track_reader or edits them through track_tag. An entry names its place by a path such as
 * "02|file|sheet", by its track number, or by both, and the tests check that this leads to the
 * right audio and tags. The archive tests also depend on the read_tag setting, which they set
 * themselves before they list anything.
 */
#include "common/core/config_section.h"
#include "common/core/text.h"
#include "common/core/track_finder.h"
#include "common/ui/config_container.h"
#include "plugins/input/archive/resource.h"
#include "tests/kit/desktop.h"
#include "tests/kit/files.h"
#include "tests/kit/judges.h"
#include "tests/kit/libraries.h"
#include "tests/kit/screenshot.h"
#include "tests/kit/tools.h"
#include "tests/plugins/input/archive/archive_fixtures.h"
#include "tests/plugins/input/formats/track_reader.h"

#include <gmock/gmock.h>

#include <cmath>

namespace {

// What Notepad saves as "Unicode" ("utf-16-le") and "Unicode big endian" ("utf-16-be"), as Python writes it.
std::string utf16_file(const std::wstring& text, const char* codec) {
    // Python's "utf-16-le" and "utf-16-be" codecs write no byte order mark, so the script puts one
    // in front itself. The empty newline argument keeps the line ends as they are in the text.
    const std::wstring path = kit::temp_path(L"utf-16.txt");
    kit::python("open(sys.argv[1], 'w', encoding=sys.argv[3], newline='').write('\\ufeff' + sys.argv[2])",
                {path, to_utf8(text), codec});
    return kit::read_file(path);
}

class containers : public testing::Test {
protected:
    kit::loaded_libraries libraries{kit::stage::initialised};
};

TEST_F(containers, a_chained_ogg_lists_its_links_and_retagging_one_leaves_the_others) {
    std::vector<std::wstring> files;
    std::vector<std::string> links;
    // Link n lasts n half seconds at 300 * n Hz, so a link taken for another shows in both its
    // length and its sound.
    for (int number : {1, 2, 3}) {
        files.push_back(kit::fixtures::ogg({{"TITLE", std::to_string(number)}, {"ALBUMARTIST", "many"}},
                                           kit::tone(300 * number, 0.5 * number)));
        links.push_back(kit::read_file(files.back()));
    }
    const std::wstring chain = kit::temp_file(L"chain.OGG", links[0] + links[1] + links[2]);
    const std::vector<list_info> tracks = tracks_of(chain);

    ASSERT_EQ(tracks.size(), 3u);
    // The lyrics are longer than one Ogg page can hold, so the new tag has to span pages and
    // everything behind it moves.
    ASSERT_TRUE(track_tag(tracks[1]).write({{L"TITLE", L"둘"}, {L"LYRICS", std::wstring(100'000, L'a')}}));

    const std::string bytes = kit::read_file(chain);
    // The neighbours must keep their bytes exactly: the file still starts with the first link as
    // it was and ends with the last.
    EXPECT_TRUE(bytes.starts_with(links[0]) && bytes.ends_with(links[2]));
    EXPECT_EQ(tracks_of(chain).at(1).title, L"둘");
    for (int index : {0, 1, 2}) {
        // The album must be empty, so that title and album together give just the number: "1" + ""
        // for track 1. The ALBUMARTIST of "many" may not slip into the album.
        EXPECT_EQ(tracks[index].title + tracks[index].album, std::to_wstring(tracks[index].track));
        EXPECT_EQ(tracks[index].length, 0.5 * (index + 1));
        // These entries were listed before the rewrite, yet must still lead to their own audio,
        // the third one too, whose link has moved.
        EXPECT_EQ(track_reader(tracks[index]).read(), track_reader(files[index]).read()) << index;
    }
    EXPECT_FALSE(track_reader(list_info{.track = 4, .subtrack = true, .path = chain}).decoder);
}

TEST_F(containers, the_tracks_of_a_cue_sheet_joined_are_the_source) {
    const kit::sound first = kit::noise(3.37), second = kit::noise(1.5, 2);
    kit::fixtures::named(L"앨범\\한 장.flac", kit::fixtures::encoded(L"flac", first));
    // The numbers start at 02, so a track's number differs from its place in the list: tracks[1]
    // is track 03. The sheet goes on from one audio file to a second, and track 04 has to end
    // where the first file does.
    const std::wstring sheet = kit::temp_file(
        L"앨범\\disc.cue", to_ansi(L"PERFORMER 가수\nFILE \"한 장.flac\" WAVE\nTRACK 02 AUDIO\nINDEX 01 00:00:00\n"
                                   L"TRACK 03 AUDIO\nINDEX 01 00:01:07\nTRACK 04 AUDIO\nINDEX 01 00:02:29\n"
                                   L"FILE \"" +
                                   kit::fixtures::wav(second) + L"\" WAVE\nTRACK 05 AUDIO\nINDEX 01 00:00:00"));
    const std::vector<list_info> tracks = tracks_of(sheet);

    kit::sound joined;
    for (const list_info& track : tracks) {
        kit::sound audio = track_reader(track).read();
        EXPECT_NEAR(track.length, audio.seconds(), 1e-4);
        joined = joined + audio;
    }
    // Equal sample for sample, so no track boundary may drop or repeat anything, even where the
    // second file begins.
    EXPECT_EQ(joined, first + second);
    ASSERT_EQ(tracks.size(), 4u);
    // With a track number and a file name before the sheet, the path stands for that one track
    // alone.
    EXPECT_THAT(tracks_of(L"03|한 장.flac|" + sheet), testing::ElementsAre(tracks[1]));

    track_reader middle(tracks[1]);
    middle.decoder->seek(1);
    // Cue times count 75 frames a second, each of 588 samples at 44,100 Hz. Track 03 starts at
    // 00:01:07, frame 82, and ends where track 04 starts, at 00:02:29, frame 179. A seek of one
    // second leads to frame 82 + 75 = 157, with 179 - 157 = 22 frames left.
    EXPECT_EQ(middle.read(), first.slice(157 * 588, 22 * 588));

    track_tag fields(tracks[1]);
    EXPECT_EQ(fields.row(L"Original Format"), L"FLAC");
    ASSERT_TRUE(fields.write({{L"ARTIST", L"손님"}}));
    // Only the edited track may change: the others keep the performer that the head of the sheet
    // gives to all.
    std::vector<list_info> expected = tracks;
    expected[1].artist = L"손님";
    EXPECT_EQ(tracks_of(sheet), expected);
}

TEST_F(containers, a_cue_sheet_in_unicode_or_in_the_code_page_lists_its_korean_titles_and_files) {
    kit::fixtures::named(L"시트\\한 장.wav", kit::fixtures::wav(kit::noise(2)));
    const std::wstring text =
        L"TITLE \"앨범\"\nFILE \"한 장.wav\" WAVE\nTRACK 01 AUDIO\nTITLE \"첫 곡\"\nINDEX 01 00:00:00\n"
        L"TRACK 02 AUDIO\nTITLE \"둘째 곡\"\nINDEX 01 00:01:00\n";
    const std::pair<const wchar_t*, std::string> sheets[] = {{L"utf-8.cue", to_utf8(text)},
                                                             {L"mark.cue", std::string(utf8_bom) + to_utf8(text)},
                                                             {L"cp949.cue", to_ansi(text)},
                                                             {L"utf-16le.cue", utf16_file(text, "utf-16-le")},
                                                             {L"utf-16be.cue", utf16_file(text, "utf-16-be")}};
    for (const auto& [name, bytes] : sheets) {
        SCOPED_TRACE(testing::PrintToString(to_utf8(name)));
        const std::wstring sheet = kit::temp_file(std::wstring(L"시트\\") + name, bytes);
        const std::vector<list_info> tracks = tracks_of(sheet);
        ASSERT_EQ(tracks.size(), 2u);
        EXPECT_EQ(tracks[0].title + L"|" + tracks[1].title + L"|" + tracks[1].album, L"첫 곡|둘째 곡|앨범");
        EXPECT_EQ(tracks[1].path, L"02|한 장.wav|" + sheet);
        // The second track runs from its index at one second to the end of the two-second file.
        EXPECT_EQ(track_reader(tracks[1]).read().seconds(), 1.0);

        ASSERT_TRUE(track_tag(tracks[1]).write({{L"TITLE", L"새 곡"}}));
        EXPECT_EQ(tracks_of(sheet).at(1).title, L"새 곡");
        // In the UTF-16 sheets these two bytes are the byte order mark, and in mark.cue the start
        // of the UTF-8 one.
        EXPECT_EQ(kit::read_file(sheet).substr(0, 2), bytes.substr(0, 2)) << "the sheet keeps its encoding";
    }
}

// What the sheet gives, "number:length" each, and what it names that gave no track.
struct sheet_reading {
    std::vector<std::string> tracks;
    std::vector<std::wstring> unread;
};

sheet_reading read_sheet(const std::wstring& sheet) {
    sheet_reading reading;
    list_report report;
    // The callback gets each track as it is found, while the report collects what could not be
    // read.
    find_tracks_in_file(
        sheet,
        [&](list_info track) {
            reading.tracks.push_back(std::to_string(track.track) + ":" +
                                     std::to_string(int(std::lround(track.length))));
        },
        &report);
    reading.unread = report.first_unread;
    return reading;
}

TEST_F(containers, a_cue_sheet_gives_every_track_it_can_and_names_the_others) {
    const std::wstring there = kit::fixtures::named(L"시트\\공연 실황.wav", kit::fixtures::wav(kit::noise(12)));
    const std::wstring gone = kit::temp_path(L"시트\\없는 곡.wav");
    auto track = [](int number, std::string_view index) {
        return "TRACK " + std::to_string(number) + " AUDIO\nINDEX 01 " + std::string(index) + "\n";
    };
    const std::string file = "FILE \"공연 실황.wav\" WAVE\n", missing = "FILE \"없는 곡.wav\" WAVE\n";
    // The audio file lasts 12 seconds, and a track ends where the next one in the same file
    // starts, or else with the file. With INDEX 00 alone, track 2 starts at 5 seconds and track 3
    // at 7, which gives lengths of 5, 2 and 5. An index at 30 seconds lies past the end, so track
    // 1 keeps all 12 seconds and track 02 is reported with its number and time.
    const struct {
        const char* shape;
        std::string text;
        sheet_reading expected;
    } cases[] = {
        {"one file per track, the second missing",
         file + track(1, "00:00:00") + missing + track(2, "00:00:00") + file + track(3, "00:00:00") + file +
             track(4, "00:02:00"),
         {{"1:12", "3:2", "4:10"}, {gone}}},
        {"the first missing", missing + track(1, "00:00:00") + file + track(2, "00:00:00"), {{"2:12"}, {gone}}},
        {"lower case, tabs and a name without quotation marks",
         "file\t공연 실황.wav\twave\n\ttrack 01 audio\n\t\tindex 01 00:00:00\nTrack\t02 Audio\nIndex\t01 00:04:00\n",
         {{"1:4", "2:8"}, {}}},
        {"INDEX 00 alone",
         file + track(1, "00:00:00") + "TRACK 02 AUDIO\nINDEX 00 00:05:00\n" + track(3, "00:07:00"),
         {{"1:5", "2:2", "3:5"}, {}}},
        {"an index past the end",
         file + track(1, "00:00:00") + track(2, "00:30:00"),
         {{"1:12"}, {there + L" (02, 00:30:00)"}}},
    };
    for (const auto& [shape, text, expected] : cases) {
        SCOPED_TRACE(shape);
        const sheet_reading reading = read_sheet(kit::temp_file(L"시트\\앨범.cue", text));
        EXPECT_EQ(reading.tracks, expected.tracks);
        EXPECT_EQ(reading.unread, expected.unread);
    }
}

TEST_F(containers, a_member_of_an_archive_is_the_loose_file) {
    // notes.txt holds real audio under a name that is not an audio file's, and broken.MP3 the
    // reverse, which tells listing by name from listing by content.
    const std::wstring song = kit::fixtures::ogg({{"TITLE", "제목"}}, kit::noise(2));
    const archive_members members = {
        {L"노래.ogg", song}, {L"notes.txt", song}, {L"broken.MP3", kit::temp_file(L"broken", "no audio")}};

    for (const std::wstring& archive : {zip_of(members), rar_of(members)}) {
        // Set in each round, because the round before leaves it on.
        config_section(L"vumo_in_archive.dll").write_bool(L"read_tag", false);
        const list_info entry{.subtrack = true, .path = L"노래.ogg|" + archive};
        // Without reading tags the archive is listed by name alone: the song without its title,
        // and broken.MP3 as the second entry.
        EXPECT_THAT(tracks_of(archive), testing::UnorderedElementsAre(entry, testing::_));
        EXPECT_EQ(track_reader(entry).read(), track_reader(song).read());
        EXPECT_FALSE(track_tag(entry).write({{L"TITLE", L"new"}}));

        config_section(L"vumo_in_archive.dll").write_bool(L"read_tag", true);
        // Reading the tags opens each member, so the title appears and broken.MP3, which holds no
        // audio, drops out.
        EXPECT_THAT(tracks_of(archive), testing::ElementsAre(testing::Field(&list_info::title, L"제목")));
    }
}

TEST_F(containers, the_page_turns_tags_on_and_the_listing_can_be_stopped) {
    constexpr int read_tag_box = IDC_READ_TAG;
    config_container page(L"Input", L"Archive");
    kit::meanwhile(
        [&] { page.modal(nullptr); },
        [] {
            HWND window = kit::wait_for_window(L"Archive");
            kit::activate(window);
            // The box belongs to the page, a child dialog inside the window, so the child has to
            // be found first.
            kit::click(kit::centre_of(GetDlgItem(FindWindowExW(window, nullptr, L"#32770", nullptr), read_tag_box)));
            kit::screenshot(L"archive_page", window);
            kit::press_key("Return");
        });
    // The listing below is slow enough to be stopped only when it reads the tags of the members.
    ASSERT_TRUE(config_section(L"vumo_in_archive.dll").read_bool(L"read_tag"));

    const std::wstring archive = kit::temp_path(L"many.zip");
    kit::python("import zipfile\nwith zipfile.ZipFile(sys.argv[1], 'w') as archive:\n"
                "    for n in range(9000): archive.write(sys.argv[2], f'song {n}.wav')",
                {archive, kit::fixtures::wav(kit::noise(0.002))});
    std::vector<list_info> tracks;
    kit::meanwhile([&] { tracks = tracks_of(archive); },
                   [] {
                       HWND progress = kit::wait_for_window(L"many.zip");
                       kit::activate(progress);
                       kit::screenshot(L"archive_progress", progress);
                       kit::click(kit::centre_of(GetDlgItem(progress, IDCANCEL)));
                   });
    // A stopped listing keeps the tracks found so far, so there must be some, but not all 9,000.
    EXPECT_GT(tracks.size(), 0u);
    EXPECT_LT(tracks.size(), 9000u);
}

} // namespace
