/*
 * Feeds handmade ID3v2 tags and cue sheets to read_id3v2_with_charset() and
 * read_cue_sheet_with_charset(), and checks the texts, times and flags that come out. The bytes go
 * into a temporary file, which is opened as a stream standing at offset 3. Tag tests then go
 * through read_tag() or read_tag_file(), sheet tests through open(). Legacy text follows the
 * charset passed in, while text marked as Unicode must not. For genres, comments and dates,
 * mutagen reads the same file and supplies the expected values.
 */
#include "common/core/core.h"
#include "common/core/text.h"
#include "plugins/utility/vumo_iconv/cue_charset_reader.h"
#include "plugins/utility/vumo_iconv/id3v2_charset_reader.h"
#include "tests/kit/libraries.h"
#include "tests/plugins/utility/iconv/support.h"

#include <gmock/gmock.h>

using namespace legacy;
using namespace std::string_literals;

namespace {

class charset_readers : public testing::Test {
protected:
    component_ptr<stream> open(const std::string& bytes, const wchar_t* extension = L"mp3") {
        const std::wstring file = kit::unique_temp_path(extension);
        kit::write_file(file, bytes);
        return open_file(file);
    }

    component_ptr<stream> open_file(const std::wstring& file) {
        auto source = core::create_stream(file.c_str(), false);
        if (!source)
            throw std::runtime_error("no stream");
        source->seek(3, SEEK_SET); // every reader must put it back here
        return source;
    }

    // The texts of a tag, read with the charset; nullopt when no tag is found.
    std::optional<id3v2_text_record> read_tag(const std::string& bytes, const char* charset = nullptr) {
        const std::wstring file = kit::unique_temp_path(L"mp3");
        kit::write_file(file, bytes);
        return read_tag_file(file, charset);
    }

    std::optional<id3v2_text_record> read_tag_file(const std::wstring& file, const char* charset = nullptr) {
        auto source = open_file(file);
        id3v2_text_record record;
        // Preset to show what becomes of a field whose frame is missing: the composer keeps the
        // caller's text, while the genre is emptied.
        record[id3v2_text_record::composer] = L"caller's";
        record[id3v2_text_record::genre] = L"caller's";
        const bool found = read_id3v2_with_charset(*source, record, charset);
        // Checked without regard to found, so a search that finds no tag must restore the position
        // too.
        EXPECT_EQ(source->tell(), 3);
        return found ? std::optional(record) : std::nullopt;
    }

    kit::loaded_libraries libraries;
};

TEST_F(charset_readers, a_legacy_text_reads_in_the_chosen_charset_and_unicode_frames_ignore_it) {
    const std::string korean = encoded("가을 노래", "euc_kr"), japanese = encoded("秋の歌", "shift_jis");
    // One tag mixes two legacy charsets, so each reading below checks just the legacy text that
    // belongs to its charset. Encoding 1 is UTF-16 with a mark and 2 is big-endian without one: FF
    // FE 00 AC and AC 00 both give U+AC00.
    const std::string frames = text_frame("TIT2", 0, korean) + text_frame("TALB", 0, japanese) +
                               text_frame("TPE1", 1, "\xFF\xFE\x00\xAC\x00\x00"s) + // 가, with its terminator
                               text_frame("TCON", 2, "\xAC\x00"s) + text_frame("TYER", 3, "2024");

    const auto in_korean = read_tag(id3_tag(frames) + audio_bytes, "EUC-KR");
    ASSERT_TRUE(in_korean);
    EXPECT_EQ((*in_korean)[id3v2_text_record::title].wstr(), as_iconv_reads(korean, "EUC-KR"));
    EXPECT_EQ((*in_korean)[id3v2_text_record::artist].wstr(), L"가");
    EXPECT_EQ((*in_korean)[id3v2_text_record::genre].wstr(), L"가");
    EXPECT_EQ((*in_korean)[id3v2_text_record::date].wstr(), L"2024");
    EXPECT_EQ((*in_korean)[id3v2_text_record::composer].wstr(), L"caller's");

    const auto in_japanese = read_tag(id3_tag(frames) + audio_bytes, "SHIFT-JIS");
    ASSERT_TRUE(in_japanese);
    EXPECT_EQ((*in_japanese)[id3v2_text_record::album].wstr(), as_iconv_reads(japanese, "SHIFT-JIS"));
    EXPECT_EQ((*in_japanese)[id3v2_text_record::artist].wstr(), L"가");
}

TEST_F(charset_readers, finds_tags_at_the_start_or_behind_a_version_4_footer_only) {
    const std::string title = text_frame("TIT2", 3, "제목", 4);
    const std::string footer_tag = id3_tag(title, 4); // a header, the frames, then the footer "3DI"
    // Repeats bytes 3 to 9 of the header, which are the version, the flags and the size. The rows
    // below cut the header off with substr(10), so that the footer alone announces the frames.
    const std::string footer = "3DI" + footer_tag.substr(3, 7);
    // Replaces byte 3, the major version, and keeps the rest, so the version alone makes the
    // difference.
    const std::string version_3_footer = "3DI\x03" + footer_tag.substr(4, 6);
    struct row {
        const char* what;
        std::string bytes;
        bool found;
    };
    // The first row is one byte short of a ten-byte header. The oversized one claims 50000 bytes
    // that the file does not have. In the last, 4 bytes stand before a footer whose size covers
    // the whole title frame, at least 10 + 1 + 6 = 17 bytes, so the tag would begin before offset
    // 0.
    const row rows[] = {
        {"nine bytes", std::string("ID3\x03\0\0\0\0\0", 9), false},
        {"version 2.2", id3_tag(title, 2) + audio_bytes, false},
        {"tag at the start", id3_tag(title, 4) + audio_bytes, true},
        {"only a footer at the end", audio_bytes + footer_tag.substr(10) + footer, true},
        {"a footer of version 3", audio_bytes + footer_tag.substr(10) + version_3_footer, false},
        {"a size beyond the file", id3_tag(title).substr(0, 6) + syncsafe(50000) + title, false},
        {"a footer whose size reaches before the file", "xx" + footer_tag.substr(10, 2) + footer, false},
    };
    for (const row& each : rows) {
        const auto record = read_tag(each.bytes);
        EXPECT_EQ(record.has_value(), each.found) << each.what;
        // A wrong outcome has been reported above already; this keeps an empty optional from being
        // dereferenced.
        if (record && each.found) {
            EXPECT_EQ((*record)[id3v2_text_record::title].wstr(), L"제목") << each.what;
        }
    }
}

TEST_F(charset_readers, frames_are_read_in_their_bounds) {
    // Of two frames with the same id, the earlier one counts.
    const std::string first = text_frame("TIT2", 3, "first"), second = text_frame("TIT2", 3, "second");
    const std::string lone_lead_byte = "\xB0\xA1\xB0"; // 가 and half of the next character in code page 949
    // The size is so close to 2^32 that adding it to the frame's offset in 32 bits would wrap to a
    // small number and pass a plain check against the tag's end. Behind it come two flag bytes,
    // encoding 0 and "text".
    const std::string oversized = "TPE1" + big_endian(0xFFFFFFF0) + std::string("\0\0\0text", 7);
    // The flag 0x80 marks a compressed frame in version 3. The reader passes over it and goes on,
    // as the genre behind it shows.
    const std::string compressed = frame("TALB", std::string("\0zipped", 7), 3, '\x80');
    const auto record = read_tag(id3_tag(first + second + text_frame("TCOM", 0, lone_lead_byte) + compressed +
                                         text_frame("TCON", 3, "(13)") + oversized + text_frame("TENC", 3, "late")) +
                                 audio_bytes);
    ASSERT_TRUE(record);
    EXPECT_EQ((*record)[id3v2_text_record::title].wstr(), L"first");
    // With no charset given, the legacy bytes read as code page 949, and the lead byte that lacks
    // its second half is dropped.
    EXPECT_EQ((*record)[id3v2_text_record::composer].wstr(), L"가");
    EXPECT_EQ((*record)[id3v2_text_record::album].wstr(), L"");
    EXPECT_EQ((*record)[id3v2_text_record::genre].wstr(), L"Pop");
    EXPECT_EQ((*record)[id3v2_text_record::encoded_by].wstr(), L""); // behind the frame that claims too much

    // A version 3 extended header whose padding is larger than the tag leaves the texts alone.
    const std::string extended = big_endian(6) + std::string(2, '\0') + big_endian(0x7FFFFFFF);
    // The flag 0x40 announces the extended header. The tag still counts as found, but with
    // 2147483647 bytes claimed as padding no frame is left to read.
    const auto padded = read_tag(id3_tag(extended + first, 3, '\x40') + audio_bytes);
    ASSERT_TRUE(padded);
    EXPECT_EQ((*padded)[id3v2_text_record::title].wstr(), L"");
}

TEST_F(charset_readers, genres_comments_and_gains_take_their_own_forms) {
    struct row {
        std::string genre;
        std::wstring expected;
    };
    // 200 is the number of no known genre, so the field ends up empty, while a plain name is taken
    // as it is.
    for (const row& each : {row{"(200)", L""}, row{"Techno", L"Techno"}}) {
        const auto record = read_tag(id3_tag(text_frame("TCON", 0, each.genre)) + audio_bytes);
        ASSERT_TRUE(record);
        EXPECT_EQ((*record)[id3v2_text_record::genre].wstr(), each.expected) << each.genre;
    }
    // The zero ahead of "said" ends an empty description. USLT lacks that zero, so everything
    // after the language counts as the words. The gain's key is in mixed case because case must
    // not matter, and the second TXXX, whose key is in UTF-16, must leave the gain alone.
    const std::string frames = frame("COMM", std::string("\0kor", 4) + '\0' + "said") +
                               frame("USLT", std::string("\0kor", 4) + "only words") +
                               frame("TXXX", std::string("\0REPLAYGAIN_Track_Gain", 22) + '\0' + "-6.20 dB") +
                               frame("TXXX", std::string("\x01\xFF\xFEp\0e\0a\0k\0\0\0", 14) + "x");
    const auto record = read_tag(id3_tag(frames) + audio_bytes);
    ASSERT_TRUE(record);
    EXPECT_EQ((*record)[id3v2_text_record::comment].wstr(), L"said");
    EXPECT_EQ((*record)[id3v2_text_record::lyrics].wstr(), L"only words");
    EXPECT_EQ((*record)[id3v2_text_record::track_gain].wstr(), L"-6.20 dB");
    EXPECT_EQ((*record)[id3v2_text_record::genre].wstr(), L""); // no TCON
}

// The genre by its name, the comment that has no description (others keep their own data in described ones), and the
// date from the other version's frame where a tag lacks its own, as mutagen reads the same bytes.
TEST_F(charset_readers, genres_comments_and_dates_read_as_mutagen_reads_them) {
    // The zero after "eng" is an empty description, which sets this comment apart from those with
    // a key such as iTunNORM.
    const std::string plain_comment = frame("COMM", std::string("\0eng\0", 5) + "plain words");
    struct row {
        const char* what;
        std::string frames;
        int version = 3;
    };
    // "(17)Rock" names one genre twice and yields Rock once. "((live)" escapes its parenthesis and
    // reads as "(live)". TDAT holds the day and then the month, so 2020 with 0605 becomes
    // 2020-05-06.
    const row rows[] = {
        {"a genre's number alone", text_frame("TCON", 0, "13")},
        {"a genre's number in parentheses", text_frame("TCON", 0, "(13)")},
        {"a number and its refinement", text_frame("TCON", 0, "(17)Rock")},
        {"a remix", text_frame("TCON", 0, "(RX)"), 4},
        {"a parenthesis", text_frame("TCON", 3, "((live)")},
        {"a described comment first",
         frame("COMM", std::string("\0eng", 4) + "iTunes_CDDB_TrackNumber" + '\0' + "3") + plain_comment},
        {"only a described comment", frame("COMM", std::string("\0eng", 4) + "iTunNORM" + '\0' + " 0000")},
        {"TDRC in version 3", text_frame("TIT2", 0, "t") + text_frame("TDRC", 0, "2004-01-02")},
        {"TYER in version 4", text_frame("TYER", 0, "1999", 4), 4},
        {"TYER and TDAT in version 3", text_frame("TYER", 0, "2020") + text_frame("TDAT", 0, "0605")},
    };
    for (const row& each : rows) {
        // The path is kept because two readers open the file, ours and then mutagen.
        const std::wstring file = kit::unique_temp_path(L"mp3");
        kit::write_file(file, id3_tag(each.frames, each.version) + audio_bytes);
        const auto ours = read_tag_file(file);
        ASSERT_TRUE(ours) << each.what;
        // Joined with "|" like the script's output, so an empty field still holds its place and
        // cannot pass for its neighbour.
        EXPECT_EQ(to_utf8((*ours)[id3v2_text_record::genre].wstr() + L"|" + (*ours)[id3v2_text_record::comment].wstr() +
                          L"|" + (*ours)[id3v2_text_record::date].wstr()),
                  kit::python(R"(
from mutagen.id3 import ID3
tag = ID3(sys.argv[1])
comments = [frame.text[0] for frame in tag.getall('COMM') if frame.desc == '']
print(' / '.join(tag['TCON'].genres) if 'TCON' in tag else '', comments[0] if comments else '',
      tag['TDRC'] if 'TDRC' in tag else '', sep='|')
)",
                              {file}))
            << each.what;
    }
}

TEST_F(charset_readers, unsynchronised_tags_lose_the_stuffed_zeros) {
    // Unsynchronisation stuffs a zero behind an FF byte, and the tag's flag 0x80 says that this
    // was done. FF 00 must shrink back to FF, which is U+00FF in ISO-8859-1, so four bytes give
    // three characters.
    const std::string stuffed = text_frame("TIT2", 0, std::string("a\xFF\0b", 4));
    const auto record = read_tag(id3_tag(stuffed, 3, '\x80') + audio_bytes, "ISO-8859-1");
    ASSERT_TRUE(record);
    EXPECT_EQ((*record)[id3v2_text_record::title].wstr(), L"a\u00FFb");
}

TEST_F(charset_readers, a_sheet_lists_its_audio_tracks_with_their_times) {
    // Track 02 holds data and gets no entry, so tracks[1] is track 3. Its "03::15:00" has a colon
    // too many and still reads as 3:15, two seconds after INDEX 00 at 3:13.
    const std::string sheet = "FILE \"앨범.wav\" WAVE\r\n"
                              "  TRACK 01 AUDIO\r\n    INDEX 01 03:15:40\r\n"
                              "  TRACK 02 DATA\r\n    INDEX 01 04:00:00\r\n"
                              "  TRACK 03 AUDIO\n    INDEX 00 03:13:00\n    INDEX 01 03::15:00\n"
                              "FILE other.wav WAVE\n  TRACK 04 AUDIO\n";
    auto source = open(sheet, L"cue");
    std::vector<cue_track_entry> tracks;
    // Starts as the opposite of what is expected, so a reader that never sets it fails. The file
    // name is in UTF-8, but without a mark the sheet does not count as such.
    bool utf8 = true;
    ASSERT_EQ(read_cue_sheet_with_charset(*source, tracks, nullptr, &utf8, nullptr), 3);
    EXPECT_FALSE(utf8);
    EXPECT_EQ(source->tell(), 3);
    EXPECT_EQ(tracks[0].file, "앨범.wav");
    EXPECT_EQ(tracks[0].track, 1);
    // A cue time counts 75 frames to the second: (3 * 60 + 15) * 75 + 40 = 14665.
    EXPECT_NEAR(tracks[0].start, 14665.0 / 75, 1e-9);
    EXPECT_EQ(tracks[1].track, 3);
    EXPECT_NEAR(tracks[1].pregap, 2.0, 1e-9);
    EXPECT_EQ(tracks[2].file, "other.wav");
    // Track 4 has no INDEX line; a negative start tells that apart from a start at 0.
    EXPECT_LT(tracks[2].start, 0);
}

TEST_F(charset_readers, a_sheet_is_read_as_leniently_as_the_player_reads_it) {
    // Keywords come in any case, and tabs separate as spaces do. The quoted title runs to the last
    // quote of its line, so the inner quotes stay in the text.
    const std::string sheet =
        "file\t공연 실황.wav\twave\n\ttrack 01 audio\n\t\ttitle \"He said \"hi\" end\"\n"
        "\t\tindex\t01 00:00:00\nTrack 02 Audio\nINDEX 00 00:05:00\nTRACK 03 AUDIO\nINDEX 01 00:07:00\n";
    std::vector<cue_track_entry> tracks;
    // The track field tells the reader whose texts to fill in.
    list_info first{.track = 1};
    ASSERT_EQ(read_cue_sheet_with_charset(*open(sheet, L"cue"), tracks, &first, nullptr, nullptr), 3);
    EXPECT_EQ(tracks[0].file, "공연 실황.wav");
    EXPECT_EQ(tracks[1].start, 5) << "a track with only INDEX 00 starts there";
    EXPECT_EQ(tracks[2].start, 7);
    EXPECT_EQ(first.title, L"He said \"hi\" end");
}

TEST_F(charset_readers, a_sheet_fills_its_track_in_the_chosen_charset_unless_it_is_utf8) {
    const std::string album = encoded("秋のアルバム", "shift_jis"), title = encoded("二曲目", "shift_jis");
    // Track 2 names no performer and so takes the sheet's, "Side A", while track 1 has its own.
    // The gains come both bare and in quotes, and the number must be read without its "dB".
    const std::string sheet = "PERFORMER \"Side A\"\r\nTITLE \"" + album + "\"\r\nREM DATE 1999\r\n" +
                              "REM REPLAYGAIN_ALBUM_GAIN -3.10 dB\r\nFILE \"a.wav\" WAVE\r\n" +
                              "  TRACK 01 AUDIO\r\n    TITLE \"one\"\r\n    PERFORMER Other Singer\r\n" +
                              "    INDEX 01 00:00:00\r\n  TRACK 02 AUDIO\r\n    TITLE \"" + title + "\"\r\n" +
                              "    REM REPLAYGAIN_TRACK_GAIN \"-6.20 dB\"\r\n    REM REPLAYGAIN_TRACK_PEAK 0.5\r\n" +
                              "    INDEX 01 00:02:00\r\n";
    iconv_charset shift_jis;
    ASSERT_TRUE(shift_jis.set_charset("SHIFT-JIS", "UTF-8"));
    std::vector<cue_track_entry> tracks;
    list_info second{.track = 2};
    bool utf8 = true;
    read_cue_sheet_with_charset(*open(sheet, L"cue"), tracks, &second, &utf8, &shift_jis);
    EXPECT_FALSE(utf8);
    EXPECT_EQ(second.album, as_iconv_reads(album, "SHIFT-JIS"));
    EXPECT_EQ(second.title, as_iconv_reads(title, "SHIFT-JIS"));
    EXPECT_EQ(second.artist, L"Side A");
    EXPECT_EQ(second.date, L"1999");
    EXPECT_DOUBLE_EQ(second.album_gain, -3.1);
    EXPECT_DOUBLE_EQ(second.track_gain, -6.2);
    EXPECT_DOUBLE_EQ(second.track_peak, 0.5);

    list_info first{.track = 1};
    tracks.clear();
    read_cue_sheet_with_charset(*open(sheet, L"cue"), tracks, &first, nullptr, &shift_jis);
    EXPECT_EQ(first.artist, L"Other"); // unquoted, the value ends at the space
    // The gain stands under track 2 and must not reach track 1.
    EXPECT_EQ(first.track_gain, 0);

    list_info in_utf8{.track = 1};
    // The UTF-8 mark outranks the charset that is passed along. The text before FILE is replaced,
    // as the album's Shift-JIS bytes would not be valid in a UTF-8 sheet.
    read_cue_sheet_with_charset(*open("\xEF\xBB\xBFTITLE \"가을\"\r\n" + sheet.substr(sheet.find("FILE")), L"cue"),
                                tracks, &in_utf8, &utf8, &shift_jis);
    EXPECT_TRUE(utf8);
    EXPECT_EQ(in_utf8.album, L"가을");

    // A sheet in UTF-16 or UTF-32, with a mark or without, is of no legacy charset.
    const std::wstring file = kit::temp_path(L"wide.cue");
    const std::string wide = "TITLE \"가을\"\r\nFILE \"a.wav\" WAVE\r\n  TRACK 01 AUDIO\r\n    INDEX 01 00:00:00\r\n"
                             "  TRACK 02 AUDIO\r\n    REM REPLAYGAIN_TRACK_GAIN -6.20 dB\r\n    INDEX 01 00:02:00\r\n";
    // Python writes no mark for the first two codecs but does write one for utf-32, so the loop
    // covers both cases.
    for (const char* codec : {"utf-16-le", "utf-16-be", "utf-32"}) {
        // newline='' keeps the line ends as they are; by default Python on Windows would turn \r\n
        // into \r\r\n.
        kit::python("open(sys.argv[1], 'w', encoding=sys.argv[2], newline='').write(sys.argv[3])", {file, codec, wide});
        list_info in_wide{.track = 2};
        tracks.clear();
        // Set back each time, or a true from the round before would hide a reader that leaves the
        // flag alone.
        utf8 = false;
        EXPECT_EQ(read_cue_sheet_with_charset(*open(kit::read_file(file), L"cue"), tracks, &in_wide, &utf8, &shift_jis),
                  2)
            << codec;
        EXPECT_TRUE(utf8) << codec;
        EXPECT_EQ(in_wide.album, L"가을") << codec;
        EXPECT_DOUBLE_EQ(in_wide.track_gain, -6.2) << codec;
    }
}

} // namespace
