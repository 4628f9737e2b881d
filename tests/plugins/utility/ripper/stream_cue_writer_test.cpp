/*
 * Checks the cue sheet that write_stream_cue puts beside a recording, once byte for byte and once
 * as cuetools reads it back. Titles and start times go in as parallel lists, and the sheet takes
 * the recording's name with the extension .cue.
 */
#include "common/core/text.h"
#include "plugins/utility/vumo_ripper/stream_cue_writer.h"
#include "tests/kit/files.h"
#include "tests/kit/judges.h"

#include <gmock/gmock.h>

namespace {

TEST(stream_cue_writer, indexes_each_title_at_its_second_of_the_file) {
    const std::wstring audio = kit::temp_path(L"방송(1).mp3");
    // An empty title still gets its track, only without a TITLE line. 125.5 seconds become
    // 02:05:37, since half of 75 frames is cut down to 37, and 3600 seconds stay 60 minutes
    // because the index has no hours.
    ASSERT_TRUE(write_stream_cue(audio, L"라디오", {L"첫 곡", L"", L"셋"}, {0.0, 125.5, 3600.0}));
    EXPECT_EQ(stream_cue_path(audio), kit::temp_path(L"방송(1).cue"));
    EXPECT_EQ(kit::read_file(kit::temp_path(L"방송(1).cue")),
              "TITLE \"\xB6\xF3\xB5\xF0\xBF\xC0\"\r\nFILE \"\xB9\xE6\xBC\xDB(1).mp3\" MP3\r\n"
              "  TRACK 01 AUDIO\r\n    TITLE \"\xC3\xB9 \xB0\xEE\"\r\n    INDEX 01 00:00:00\r\n"
              "  TRACK 02 AUDIO\r\n    INDEX 01 02:05:37\r\n"
              "  TRACK 03 AUDIO\r\n    TITLE \"\xBC\xC2\"\r\n    INDEX 01 60:00:00\r\n");

    const kit::cuetools::reading read = kit::cuetools::read(kit::temp_path(L"방송(1).cue"));
    EXPECT_EQ(read.title, to_ansi(L"라디오"));
    EXPECT_EQ(read.tracks, (std::vector<std::string>{to_ansi(L"1|첫 곡|"), "2||", to_ansi(L"3|셋|")}));
    EXPECT_EQ(read.breakpoints, (std::vector<std::string>{"2:05.37", "60:00.00"}));
}

TEST(stream_cue_writer, holds_99_tracks_lets_no_title_add_commands_and_replaces_no_sheet) {
    const std::wstring audio = kit::temp_path(L"a.aac");
    std::vector<std::wstring> titles(120, L"x\" \r\nFILE \"evil.wav\" WAVE\r\n  TRACK 99 AUDIO");
    std::vector<double> times(120, 1.0);
    ASSERT_TRUE(write_stream_cue(audio, L"", titles, times));
    const std::string sheet = kit::read_file(kit::temp_path(L"a.cue"));
    EXPECT_TRUE(sheet.starts_with("FILE \"a.aac\" WAVE\r\n"));
    int files = 0, tracks = 0;
    // Looks at what follows each line break, so the sheet's own FILE line at the very start is not
    // counted.
    for (std::size_t at = 0; (at = sheet.find("\r\n", at)) != std::string::npos; at += 2) {
        const std::string_view next = std::string_view(sheet).substr(at + 2);
        files += next.starts_with("FILE ");
        tracks += next.starts_with("  TRACK ");
    }
    EXPECT_EQ(files, 0) << "only the first line names a file";
    EXPECT_EQ(tracks, 99);
    EXPECT_NE(sheet.find("  TRACK 99 AUDIO\r\n"), std::string::npos);
    const kit::cuetools::reading read = kit::cuetools::read(kit::temp_path(L"a.cue"));
    ASSERT_EQ(read.tracks.size(), 99u);
    // Quotes turn into apostrophes and CR and LF into one space each, which keeps the title on its
    // own line.
    EXPECT_EQ(read.tracks.back(), "99|x'   FILE 'evil.wav' WAVE    TRACK 99 AUDIO|");

    kit::write_file(kit::temp_path(L"b.cue"), "mine");
    EXPECT_FALSE(write_stream_cue(kit::temp_path(L"b.mp3"), L"", {L"t"}, {0}));
    EXPECT_EQ(kit::read_file(kit::temp_path(L"b.cue")), "mine");
}

} // namespace
