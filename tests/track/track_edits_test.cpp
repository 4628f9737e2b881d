/*
 * Checks how a track list becomes cue sheet text, and how splits, merges, time changes and undo
 * act on such a list. The sheet tests build lists from bare lengths, turn them into bytes, then
 * read those bytes back through cue_sheet::parse and the cuetools programs, so that writer and
 * parser cannot merely agree on the same mistake. Starts are not stored in the lists used here:
 * they follow from summing the lengths before a track, which is why the edit tests compare lengths
 * above all.
 */
#include "common/core/text.h"
#include "shared/cue_sheet/cue_sheet.h"
#include "tests/kit/files.h"
#include "tests/kit/judges.h"
#include "track/track_edits.h"
#include "track/track_sheet_writer.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstdio>

namespace {

// The tracks share one audio file, so their starts add up within it. The path goes in with number
// "00" and renumber replaces that by the position, as in "04|album.mp3|d:\\album.cue" for the
// fourth track.
track_list tracks_of_lengths(std::initializer_list<double> lengths) {
    track_list tracks;
    for (double length : lengths)
        tracks.push_back({.length = length, .path = L"00|album.mp3|d:\\album.cue", .title = L"곡"});
    renumber(tracks);
    return tracks;
}

std::vector<double> lengths_of(const track_list& tracks) {
    std::vector<double> lengths;
    for (const list_info& track : tracks)
        lengths.push_back(track.length);
    return lengths;
}

std::string sheet_of(const track_list& tracks, bool utf8 = false, const file_offsets& offsets = {}) {
    return track_sheet_bytes(sheet_file_names(tracks), tracks, utf8, offsets);
}

// What cueprint and cuebreakpoints, which nobody here wrote, read in a sheet.
kit::cuetools::reading as_cuetools_reads(const std::string& sheet) {
    return kit::cuetools::read(kit::temp_file(L"album.cue", sheet));
}

// As cuebreakpoints writes a start: minutes, seconds and frames, from the whole frames before it.
std::string breakpoint_at(double seconds) {
    // A sheet counts 75 frames to the second. The 1e-6 keeps a product that lands a hair below a
    // whole number from losing a frame. For 61.5 s, 4612.5 becomes 4612 frames, which prints as
    // 1:01.37.
    const long frames = long(std::floor(seconds * 75 + 1e-6));
    char text[16];
    std::snprintf(text, sizeof text, "%ld:%02ld.%02ld", frames / 75 / 60, frames / 75 % 60, frames % 75);
    return text;
}

TEST(track_sheet, writes_the_album_once_and_each_start_from_its_file) {
    track_list tracks = tracks_of_lengths({61.5, 30});
    tracks[0].title = L"One";
    tracks[1].title = L"Two";
    tracks[0].artist = tracks[1].artist = L"Band";
    EXPECT_EQ(sheet_of(tracks), "PERFORMER \"Band\"\r\n"
                                "FILE \"album.mp3\" MP3\r\n"
                                "  TRACK 01 AUDIO\r\n    TITLE \"One\"\r\n    INDEX 01 00:00:00\r\n"
                                "  TRACK 02 AUDIO\r\n    TITLE \"Two\"\r\n    INDEX 01 01:01:37\r\n");
    const kit::cuetools::reading read = kit::cuetools::read(kit::temp_file(L"album.cue", sheet_of(tracks)));
    // An entry is number, title and the track's own performer. The performer is empty here because
    // the shared artist is written once, above the FILE line.
    EXPECT_EQ(read.tracks, (std::vector<std::string>{"1|One|", "2|Two|"}));
    EXPECT_EQ(read.breakpoints, (std::vector<std::string>{"1:01.37"}));

    // With the artist no longer common to both tracks, it moves from the head of the sheet down
    // into track 1, while the genre they now share goes to the head.
    tracks[1].artist.clear();
    tracks[0].genre = tracks[1].genre = L"Hard Rock";
    // The second track now lies in another file, so its INDEX counts from 00:00:00 again instead
    // of 01:01:37.
    tracks[1].path = L"02|b.mp3|d:\\album.cue";
    const std::string sheet = sheet_of(tracks);
    EXPECT_THAT(sheet, testing::StartsWith("REM GENRE \"Hard Rock\"\r\nFILE \"album.mp3\" MP3\r\n"));
    EXPECT_THAT(sheet, testing::HasSubstr("    PERFORMER \"Band\"\r\n"));
    EXPECT_THAT(sheet, testing::HasSubstr("FILE \"b.mp3\" MP3\r\n  TRACK 02 AUDIO\r\n    TITLE \"Two\"\r\n"
                                          "    INDEX 01 00:00:00\r\n"));
    // cuebreakpoints names no break between files, only within one.
    EXPECT_EQ(as_cuetools_reads(sheet).tracks, (std::vector<std::string>{"1|One|Band", "2|Two|"}));
    EXPECT_TRUE(as_cuetools_reads(sheet).breakpoints.empty());
}

TEST(track_sheet, is_read_back_as_it_was_written) {
    // 0.0133 s is just short of one frame. Track 2 starts at 200.2 s, frame 15015, and track 3 at
    // 200.2133 s, 15015.9975 frames, so both are written at frame 15015; rounding to nearest would
    // move track 3 to 15016.
    track_list tracks = tracks_of_lengths({200.2, 0.0133, 3599.96, 1.5});
    tracks[0].track_gain = -6.5;
    tracks[1].track_peak = 0.875;
    tracks[1].track_gain = list_info::gain_of(0.0);
    tracks[2].date = L"1999";
    // Quotes and line breaks in a title could end the TITLE line early and smuggle in a second
    // FILE line. Quotes come out as apostrophes, and CR and LF as one space each, hence the two
    // spaces expected below.
    tracks[3].title = L"따옴표 \"와\"\r\nFILE \"x.wav\" WAVE";
    const std::string text = sheet_of(tracks);
    const cue_sheet sheet = cue_sheet::parse(text);

    ASSERT_EQ(sheet.tracks.size(), 4u);
    double start = 0;
    for (std::size_t index = 0; index < 4; ++index) {
        // The sum runs over unrounded lengths and is cut to a frame only for the comparison, so
        // cut fractions do not pile up from track to track.
        EXPECT_NEAR(sheet.tracks[index].start, std::floor(start * 75 + 1e-6) / 75, 1e-9) << index;
        start += tracks[index].length;
    }
    EXPECT_EQ(sheet.tracks[0].fields.track_gain, -6.5);
    EXPECT_EQ(sheet.tracks[1].fields.track_peak, 0.875);
    // A gain of 0 dB is a gain, written as such; the tracks have no album gain, and the sheet claims none.
    EXPECT_THAT(text, testing::HasSubstr("    REM REPLAYGAIN_TRACK_GAIN 0.00 dB\r\n"));
    EXPECT_TRUE(list_info::has_gain(sheet.tracks[1].fields.track_gain));
    EXPECT_FALSE(list_info::has_gain(sheet.tracks[2].fields.track_gain));
    EXPECT_FALSE(list_info::has_gain(sheet.tracks[0].fields.album_gain));
    EXPECT_EQ(sheet.tracks[2].fields.date, L"1999");
    EXPECT_EQ(sheet.tracks[3].fields.title, L"따옴표 '와'  FILE 'x.wav' WAVE");
    EXPECT_EQ(sheet.tracks[3].file, L"album.mp3");

    const kit::cuetools::reading read = as_cuetools_reads(text);
    // The sheet was written in the ANSI code page, and the tools hand its bytes back unchanged, so
    // the expected text has to be converted the same way.
    const std::string song = to_ansi(L"곡");
    EXPECT_EQ(read.tracks, (std::vector<std::string>{"1|" + song + "|", "2|" + song + "|", "3|" + song + "|",
                                                     "4|" + to_ansi(L"따옴표 '와'  FILE 'x.wav' WAVE") + "|"}));
    EXPECT_EQ(read.breakpoints, (std::vector<std::string>{breakpoint_at(200.2), breakpoint_at(200.2 + 0.0133),
                                                          breakpoint_at(200.2 + 0.0133 + 3599.96)}));
}

TEST(track_sheet, says_an_album_gain_of_0_db_that_every_track_has) {
    track_list tracks = tracks_of_lengths({3, 4});
    for (list_info& track : tracks)
        track.album_gain = list_info::gain_of(0.0);
    EXPECT_THAT(sheet_of(tracks), testing::StartsWith("REM REPLAYGAIN_ALBUM_GAIN 0.00 dB\r\n"));
    EXPECT_EQ(as_cuetools_reads(sheet_of(tracks)).breakpoints, std::vector<std::string>{"0:03.00"});
    // A plain 0 counts as no gain, unlike gain_of(0.0). One track without the value is enough to
    // drop the album line.
    tracks[1].album_gain = 0;
    EXPECT_THAT(sheet_of(tracks), testing::Not(testing::HasSubstr("REPLAYGAIN_ALBUM_GAIN")));
}

TEST(track_sheet, starts_each_file_where_its_first_track_began) {
    track_list tracks = tracks_of_lengths({3, 4});
    tracks[1].path = L"02|b.mp3|d:\\album.cue";
    // Offsets are looked up by file name as it stands in the FILE line. b.mp3 has none and starts
    // at 0.
    const cue_sheet sheet = cue_sheet::parse(sheet_of(tracks, false, {{L"album.mp3", 1.0}}));
    ASSERT_EQ(sheet.tracks.size(), 2u);
    EXPECT_EQ(sheet.tracks[0].start, 1);
    EXPECT_EQ(sheet.tracks[1].start, 0);
    EXPECT_EQ(as_cuetools_reads(sheet_of(tracks, false, {{L"album.mp3", 1.0}})).tracks.size(), 2u);
}

TEST(track_sheet, takes_utf8_when_asked_or_when_the_code_page_cannot_hold_a_text) {
    track_list tracks = tracks_of_lengths({10});
    tracks[0].title = L"한글";
    // This holds only where the code page can represent Hangul; elsewhere the writer would switch
    // to UTF-8 and begin with the byte order mark.
    EXPECT_FALSE(sheet_of(tracks).starts_with("\xEF\xBB\xBF"));
    EXPECT_THAT(sheet_of(tracks), testing::HasSubstr("TITLE \"" + to_ansi(L"한글") + "\""));
    EXPECT_TRUE(sheet_of(tracks, true).starts_with("\xEF\xBB\xBF"));

    EXPECT_EQ(as_cuetools_reads(sheet_of(tracks)).tracks, std::vector<std::string>{"1|" + to_ansi(L"한글") + "|"});
    EXPECT_EQ(as_cuetools_reads(sheet_of(tracks, true)).tracks, std::vector<std::string>{"1|한글|"});

    tracks[0].title = L"日本語 ünïcödé";
    const cue_sheet sheet = cue_sheet::parse(sheet_of(tracks));
    EXPECT_TRUE(sheet.utf8);
    EXPECT_EQ(sheet.tracks.at(0).fields.title, L"日本語 ünïcödé");
    EXPECT_EQ(as_cuetools_reads(sheet_of(tracks)).tracks, std::vector<std::string>{"1|日本語 ünïcödé|"});
}

TEST(track_sheet, numbers_99_tracks_and_writes_none_for_an_empty_list) {
    // Track 99 has 98 tracks of 60 s before it, hence 98:00:00. The 21 tracks after it are left
    // out of the sheet. An empty title writes no TITLE line, so INDEX follows TRACK directly.
    track_list many(120, list_info{.length = 60, .path = L"a.wav"});
    const std::string sheet = sheet_of(many);
    EXPECT_THAT(sheet, testing::HasSubstr("TRACK 99 AUDIO\r\n    INDEX 01 98:00:00\r\n"));
    EXPECT_THAT(sheet, testing::Not(testing::HasSubstr("TRACK 100")));
    const kit::cuetools::reading read = as_cuetools_reads(sheet);
    ASSERT_EQ(read.tracks.size(), 99u);
    EXPECT_EQ(read.tracks.back(), "99||");
    EXPECT_EQ(read.breakpoints.back(), "98:00.00");
    EXPECT_EQ(sheet_of({}), "");
}

TEST(track_edits, split_and_merge_keep_the_total_and_renumber) {
    track_list tracks = tracks_of_lengths({60, 60, 60});
    tracks[1].artist = L"가수";

    // Indexes count from zero, and the time is measured from the start of the track being split:
    // 60 s cut at 12.345 leaves 47.655. The second part keeps the artist but gets an empty title.
    auto split = split_track(tracks, 1, 12.345);
    ASSERT_TRUE(split);
    EXPECT_THAT(lengths_of(*split), testing::ElementsAre(60, 12.345, testing::DoubleNear(47.655, 1e-9), 60));
    EXPECT_EQ((*split)[2].title, L"");
    EXPECT_EQ((*split)[2].artist, L"가수");
    EXPECT_EQ((*split)[3].path, L"04|album.mp3|d:\\album.cue");
    // A cut at the very end is refused, as it would leave a second part of no length.
    EXPECT_FALSE(split_track(tracks, 1, 60));
    EXPECT_FALSE(split_track(tracks, 3, 1));

    (*split)[2].title = L"다음";
    // The flag picks whose title survives: true keeps that of the track at the index, false that
    // of the one after it.
    auto main = merge_with_next(*split, 1, true), sub = merge_with_next(*split, 1, false);
    ASSERT_TRUE(main && sub);
    EXPECT_EQ(lengths_of(*main), lengths_of(tracks));
    EXPECT_EQ((*main)[1].title, L"곡");
    EXPECT_EQ((*sub)[1].title, L"다음");
    EXPECT_EQ(start_of(*sub, 2), 120);
    EXPECT_FALSE(merge_with_next(tracks, 2, true));
}

TEST(track_edits, new_times_move_the_neighbours_or_say_why_not) {
    const track_list tracks = tracks_of_lengths({60, 60, 60});
    // A new start moves the end of the previous track, and the new end moves the start of the
    // next. In the first row track 1 starts at 50 and lasts 70, so its neighbours become 50 and
    // 60. A next track squeezed to 0 is accepted, but one millisecond more is refused. The last
    // track has no neighbour after it, so moving its start to 90 shortens the whole list to 150 s.
    struct row {
        std::size_t index;
        const wchar_t *start, *length;
        std::vector<double> lengths; // empty when refused
        // Null marks a row that must succeed. Otherwise the wording itself is compared, so
        // changing a message means changing it here too.
        const wchar_t* refusal;
    } rows[] = {
        {1, L"00:00:50.000", L"00:01:10.000", {50, 70, 60}, nullptr},
        {1, L"00:00:50.000", L"00:02:10.000", {50, 130, 0}, nullptr},
        {1,
         L"00:00:50.000",
         L"00:02:10.001",
         {},
         L"선택된 트랙 재생 종료 시간이 다음 트랙 종료시간 보다 작아야 합니다"},
        {1, L"1:2:3", L"00:01:00.000", {}, L"시작 시간의 형식이 잘못 되었습니다( 00:00:00.000 )"},
        {1, L"00:01:00.000", L"1:00", {}, L"재생 길이 시간의 형식이 잘못 되었습니다( 00:00:00.000 )"},
        {1, L"00:60:00.000", L"00:01:00.000", {}, L"시작 시간에서 분, 초, 밀리초의 범위를 벗어났습니다"},
        {1, L"00:01:00.000", L"-1:00:00.000", {}, L"재생 길이 시간에서 분,초,밀리초의 범위를 벗어났습니다"},
        {0, L"00:00:00.000", L"00:00:30.000", {30, 90, 60}, nullptr},
        {0, L"0:0:0.0", L"00:00:30.000", {}, L"첫 트랙은 시작시간을 변경할 수 없습니다"},
        {2, L"00:02:00.000", L"00:00:59.000", {}, L"마지막 트랙은 재생 길이를 변경할 수 없습니다"},
        {2, L"00:01:30.000", L"00:01:00.000", {60, 30, 60}, nullptr},
        {1, L"00:00:00.000", L"00:01:00.000", {}, L"선택된 트랙 시작 시간이 이전 트랙 시작시간 보다 커야 합니다"},
        {1, L"00:01:00.5", L"00:00:59.995", {60.005, 59.995, 60}, nullptr}, // ".5" is 5 ms
    };
    for (const row& row : rows) {
        times_edit edit = set_track_times(tracks, row.index, row.start, row.length);
        SCOPED_TRACE(std::wstring(row.start) + L" " + row.length);
        if (row.refusal) {
            EXPECT_FALSE(edit.tracks);
            EXPECT_STREQ(edit.refusal, row.refusal);
        } else {
            // Stops the test here on failure, since the next line dereferences the optional.
            ASSERT_TRUE(edit.tracks);
            EXPECT_THAT(lengths_of(*edit.tracks), testing::Pointwise(testing::DoubleNear(1e-9), row.lengths));
        }
    }
}

TEST(track_history, undoes_down_to_the_loaded_state_and_keeps_redo_across_edits) {
    track_history history;
    history.restart(tracks_of_lengths({1}));
    history.commit(tracks_of_lengths({2}));
    for (double length : {3, 4, 5})
        history.commit(tracks_of_lengths({length}));
    for (double expected : {4, 3, 2})
        EXPECT_TRUE(history.undo() && history.current()[0].length == expected);
    // The undos pass 4, 3 and 2 and end there; the list of length 1 given to restart is not
    // reached.
    EXPECT_FALSE(history.undo());

    // Committing after an undo does not throw away what lies ahead: redo goes on from 9 to 3.
    history.commit(tracks_of_lengths({9}));
    EXPECT_TRUE(history.redo());
    EXPECT_EQ(history.current()[0].length, 3);
    EXPECT_EQ(history.depth(), 4u);

    // Only one state is left afterwards, with nothing to redo.
    history.forget();
    EXPECT_EQ(history.depth(), 1u);
    EXPECT_FALSE(history.redo());
}

} // namespace
