/*
 * Checks that cue sheets are read into tracks and that an edit changes only what it must. Sheets
 * are given as bytes, since their encoding is part of what is tested: cue_sheet::parse decodes
 * them and keeps their form, and rewrite_cue_sheet takes the sheet, one of its tracks and the
 * changed fields and gives the new bytes, or no value when it refuses. The later tests bring in
 * cuetools and Python as outside judges.
 */
#include "common/core/text.h"
#include "plugins/input/cue/cue_rewriter.h"
#include "tests/kit/files.h"
#include "tests/kit/judges.h"
#include "tests/kit/tools.h"

#include <gmock/gmock.h>

namespace {

// The unevenness matters to the tests: a one-digit track number, a lower-case audio, a name of two
// words without quotes, and no line end after the last line.
const std::string album = "REM GENRE Pop\n"
                          "PERFORMER \"The Band\"\n"
                          "TITLE \"Live\"\n"
                          "REM REPLAYGAIN_ALBUM_GAIN -7.25 dB\n"
                          "FILE \"a b.wav\" WAVE\n"
                          "  TRACK 1 AUDIO\n"
                          "    TITLE \"One\"\n"
                          "    ISRC XX\n"
                          "    INDEX 01 00:00:00\n\n"
                          "  TRACK 02 audio\n"
                          "    PERFORMER Guest Star\n"
                          "    REM REPLAYGAIN_TRACK_GAIN \"-6.48 dB\"\n"
                          "    INDEX 00 02:01:04\n"
                          "    INDEX 01 02:03:04";

// An empty file name finds the track in any file. The number must be that of a track which parse
// keeps, since the result of find is dereferenced at once.
std::string rewritten(const std::string& bytes, int number, const cue_fields& changes) {
    cue_sheet sheet = cue_sheet::parse(bytes);
    return rewrite_cue_sheet(sheet, *sheet.find(number, L""), changes).value_or("refused");
}

TEST(cue_sheet, gives_each_track_its_times_and_the_fields_of_the_album) {
    auto tracks = cue_sheet::parse(album).tracks;

    ASSERT_EQ(tracks.size(), 2u);
    EXPECT_EQ(tracks[0].file, L"a b.wav");
    // Track 2 starts at 02:03:04, so track 1 ends at 123 * 75 + 4 = 9229 frames. The INDEX 00 at
    // 02:01:04 does not end it; it only gives track 2 its pregap of two seconds.
    EXPECT_EQ(tracks[0].end, 9229 / 75.0);
    EXPECT_EQ(
        tracks[0].fields,
        (list_info{.album_gain = -7.25, .artist = L"The Band", .title = L"One", .album = L"Live", .genre = L"Pop"}));
    EXPECT_EQ(tracks[1].end, std::nullopt);
    EXPECT_NEAR(tracks[1].pregap, 2, 1e-9);
    // Without quotes only the first word of the name is taken.
    EXPECT_EQ(tracks[1].fields.artist, L"Guest");
    EXPECT_EQ(tracks[1].fields.track_gain, -6.48);
}

TEST(cue_sheet, finds_tracks_by_number_and_ends_them_within_their_own_file) {
    // Lines end in a lone CR here. Track 1 is data and track 4 has no INDEX 01, so two tracks
    // remain. Track 3 has its INDEX 00 in a.wav but its INDEX 01 in b.wav, and belongs to b.wav;
    // track 2 is thus the last in its own file and its end stays open.
    auto sheet = cue_sheet::parse("FILE a.wav\rTRACK 01 MODE1/2352\rINDEX 01 00:00:00\r"
                                  "TRACK 02 AUDIO\rINDEX 01 00:01:00\r"
                                  "TRACK 03 AUDIO\rINDEX 00 00:05:00\rFILE b.wav\rINDEX 01 00:09:00\r"
                                  "TRACK 04 AUDIO\r");

    EXPECT_EQ(sheet.tracks.size(), 2u);
    EXPECT_EQ(sheet.find(1, L""), nullptr);
    EXPECT_EQ(sheet.find(2, L"A.WAV")->end, std::nullopt);
    EXPECT_EQ(sheet.find(3, L"a.wav"), nullptr);
    EXPECT_EQ(sheet.find(3, L"b.wav")->start, 9);
}

TEST(cue_sheet, reads_titles_and_names_as_other_readers_take_them) {
    // Quotes inside a quoted text stay, a FILE without quotes loses its type but keeps its spaces,
    // and a mark may stand before a later line too. The last literal is split after the first mark
    // because the F of FILE would be read as part of the hex escape.
    const struct {
        std::string lines;
        std::wstring file, title;
    } cases[] = {
        {"FILE \"a.wav\" WAVE\nTITLE \"He said \"hi\" 끝\"", L"a.wav", L"He said \"hi\" 끝"},
        {"FILE 공연 실황.wav WAVE\nTITLE \"곡\"  ", L"공연 실황.wav", L"곡"},
        {"FILE a.wav\ntitle\t\"곡\"", L"a.wav", L"곡"},
        {"FILE \"a.wav\nTITLE \"unclosed", L"a.wav", L"unclosed"},
        {"\xEF\xBB\xBF"
         "FILE \"a.wav\" WAVE\n\xEF\xBB\xBFTITLE \"곡\"",
         L"a.wav", L"곡"},
    };
    for (const auto& [lines, file, title] : cases) {
        const auto tracks = cue_sheet::parse(lines + "\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n").tracks;
        ASSERT_EQ(tracks.size(), 1u) << lines;
        EXPECT_EQ(tracks[0].file, file) << lines;
        EXPECT_EQ(tracks[0].fields.album, title) << lines;
    }
}

TEST(cue_rewriter, changes_only_the_lines_of_the_edited_fields) {
    // The 16 characters are the whole old line with its LF. New lines end in CR LF, while the
    // untouched ones keep their LF. An empty artist is written as an empty PERFORMER: without that
    // line the track would take The Band from the album.
    std::string expected = album;
    expected.replace(expected.find("    TITLE \"One\"\n"), 16,
                     "    TITLE \"New\"\r\n    PERFORMER \"\"\r\n    REM GENRE \"Hard Rock\"\r\n");
    EXPECT_EQ(
        rewritten(album, 1, {{cue_field::title, L"New"}, {cue_field::artist, L""}, {cue_field::genre, L"Hard Rock"}}),
        expected);

    // The sheet has no line end at its end, so one is added first; otherwise the new command would
    // run on from the INDEX line.
    EXPECT_EQ(rewritten(album, 2, {{cue_field::track_peak, L"0.5"}}),
              album + "\r\n    REM REPLAYGAIN_TRACK_PEAK 0.5\r\n");
}

TEST(cue_rewriter, keeps_the_mark_first_and_lets_no_value_add_a_command) {
    std::string sheet = std::string(utf8_bom) + "FILE a.wav\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n";

    // The quote becomes an apostrophe and each CR or LF a space, so CR LF leaves two. A line break
    // kept in the value would make FILE x a command of its own.
    EXPECT_EQ(rewritten(sheet, 1, {{cue_field::album, L"앨범\"\r\nFILE x"}, {cue_field::album_gain, L"1\nFILE y"}}),
              std::string(utf8_bom) + "TITLE \"앨범'  FILE x\"\r\nREM REPLAYGAIN_ALBUM_GAIN 1 FILE y\r\n" +
                  sheet.substr(utf8_bom.size()));
}

TEST(cue_rewriter, leaves_the_code_page_only_for_a_text_that_it_cannot_hold) {
    const std::wstring head = L"FILE \"노래.wav\"\nTRACK 01 AUDIO\n", tail = L"INDEX 01 00:00:00\n";
    std::string sheet = to_ansi(head + tail);

    EXPECT_EQ(rewritten(sheet, 1, {{cue_field::title, L"제목"}}), to_ansi(head + L"TITLE \"제목\"\r\n" + tail));
    // The whole sheet moves to UTF-8 with a mark, not just the edited line, as all of it must be
    // read in one encoding.
    EXPECT_EQ(rewritten(sheet, 1, {{cue_field::title, L"🎵"}}),
              std::string(utf8_bom) + to_utf8(head + L"TITLE \"🎵\"\r\n" + tail));
    // The edit that was just accepted is refused once this REM line stands in front of the same
    // sheet.
    EXPECT_EQ(rewritten("REM \xC9\x41\n" + sheet, 1, {{cue_field::title, L"🎵"}}), "refused");
}

TEST(cue_rewriter, keeps_a_sheet_in_utf8_without_a_mark_as_it_came) {
    const std::wstring head = L"FILE \"노래.wav\"\nTRACK 01 AUDIO\n", tail = L"INDEX 01 00:00:00\n";
    const std::string sheet = to_utf8(head + tail);
    // UTF-8 without a mark is recognised by its bytes, so a text outside the code page needs no
    // change of encoding and no mark is added.
    ASSERT_TRUE(cue_sheet::parse(sheet).utf8);
    EXPECT_EQ(cue_sheet::parse(sheet).tracks.at(0).file, L"노래.wav");

    EXPECT_EQ(rewritten(sheet, 1, {{cue_field::title, L"제목 🎵"}}), to_utf8(head + L"TITLE \"제목 🎵\"\r\n" + tail));
    EXPECT_FALSE(cue_sheet::parse("FILE a.wav\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n").utf8) << "plain ASCII";
}

// cueprint and cuebreakpoints, which nobody here wrote, read the edited texts and the times as they were, whether the
// sheet stays in the code page, leaves it for a text that it cannot hold, or is in UTF-8 with its mark.
TEST(cue_rewriter, writes_sheets_that_cuetools_reads_as_edited) {
    const std::wstring sheet = L"PERFORMER \"밴드\"\nTITLE \"실황\"\nFILE \"a b.wav\" WAVE\n  TRACK 01 AUDIO\n"
                               L"    TITLE \"하나\"\n    INDEX 01 00:00:00\n  TRACK 02 AUDIO\n    INDEX 00 02:01:04\n"
                               L"    INDEX 01 02:03:04\n";
    const struct {
        const char* what;
        std::string bytes;
        int track;
        cue_fields changes;
        bool utf8;
        std::wstring album;
        std::vector<std::wstring> tracks;
    } rows[] = {
        {"code page",
         to_ansi(sheet),
         1,
         {{cue_field::title, L"새 제목"},
          {cue_field::artist, L"가수"},
          {cue_field::genre, L"록"},
          {cue_field::date, L"1999"}},
         false,
         L"실황",
         {L"1|새 제목|가수", L"2||"}},
        {"code page left for UTF-8",
         to_ansi(sheet),
         2,
         {{cue_field::title, L"별 🎵"}, {cue_field::track_gain, L"-6.00 dB"}},
         true,
         L"실황",
         {L"1|하나|", L"2|별 🎵|"}},
        {"album in UTF-8 with its mark",
         std::string(utf8_bom) + to_utf8(sheet),
         2,
         {{cue_field::album, L"새 앨범"}, {cue_field::album_gain, L"-7.25 dB"}, {cue_field::artist, L"He said \"hi\""}},
         true,
         L"새 앨범",
         {L"1|하나|", L"2||He said 'hi'"}},
    };
    for (const auto& row : rows) {
        const std::string written = rewritten(row.bytes, row.track, row.changes);
        ASSERT_NE(written, "refused") << row.what;
        // The texts are compared as bytes, so what is expected goes into the encoding that the
        // written sheet should have.
        const auto encoded = [&](const std::wstring& text) { return row.utf8 ? to_utf8(text) : to_ansi(text); };
        const kit::cuetools::reading read = kit::cuetools::read(kit::temp_file(L"edited.cue", written));
        EXPECT_EQ(read.title, encoded(row.album)) << row.what;
        std::vector<std::string> tracks;
        for (const std::wstring& track : row.tracks)
            tracks.push_back(encoded(track));
        EXPECT_EQ(read.tracks, tracks) << row.what;
        // No edit touches the times, so the one break in each row is still the start of track 2,
        // 02:03:04.
        EXPECT_EQ(read.breakpoints, std::vector<std::string>{"2:03.04"}) << row.what;
    }
}

// Python writes each form, with its mark or without, as other programs save a sheet.
TEST(cue_rewriter, keeps_a_sheet_in_utf16_or_utf32_in_its_own_form) {
    const std::wstring head = L"FILE \"노래.wav\"\r\nTRACK 01 AUDIO\r\n", tail = L"INDEX 01 00:00:00\r\n";
    auto encoded = [](const std::wstring& text, const char* codec, bool marked) {
        const std::wstring file = kit::temp_path(L"sheet.cue");
        // These codecs name their byte order, so Python adds no mark of its own and U+FEFF is
        // passed in front when one is wanted. The empty newline keeps Python from turning the LF
        // of each CR LF into another CR LF on Windows.
        kit::python("open(sys.argv[1], 'w', encoding=sys.argv[2], newline='').write(sys.argv[3] + sys.argv[4])",
                    {file, codec, marked ? "\ufeff" : "", to_utf8(text)});
        return kit::read_file(file);
    };
    for (auto [codec, marked] :
         {std::pair{"utf-16-le", false}, {"utf-16-be", false}, {"utf-16-be", true}, {"utf-32-le", true}}) {
        const cue_sheet sheet = cue_sheet::parse(encoded(head + tail, codec, marked));
        ASSERT_EQ(sheet.tracks.size(), 1u) << codec << marked;
        EXPECT_EQ(sheet.tracks[0].file, L"노래.wav");
        // All the bytes are compared, so another byte order or a mark lost or added would show.
        EXPECT_EQ(rewrite_cue_sheet(sheet, sheet.tracks[0], {{cue_field::title, L"제목 🎵"}}),
                  encoded(head + L"TITLE \"제목 🎵\"\r\n" + tail, codec, marked))
            << codec << marked;
    }
}

} // namespace
