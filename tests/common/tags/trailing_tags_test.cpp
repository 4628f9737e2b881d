/*
 * Checks tags at the end of a file: APEv2, APEv1 and ID3v1, how they rank, replace each other and
 * are removed. Small builders produce the exact bytes of items, footers and tags, for comparison
 * with a written file or as damaged input; other files are written or judged by mutagen and
 * ffprobe. Most tests go through read(), edit() and remove(), each opening the file afresh.
 * Throughout, the bytes in front of the tags must come through unchanged.
 */
#include "tests/common/tags/tagged_file.h"

#include "common/core/handles.h"

namespace {

using namespace std::string_literals;
using testing::UnorderedElementsAreArray;

class trailing_tags : public file_test {};

// Lowest byte first; bits above the 32nd are dropped. 300 becomes 2c 01 00 00.
std::string le32(std::size_t value) {
    return {char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
}

// An item takes 8 + key + 1 + value bytes, so "Title" with "t" is 15 long. Only the key is ended
// by a zero; the value relies on its size.
std::string ape_item(const std::string& key, const std::string& value) {
    return le32(value.size()) + le32(0) + key + '\0' + value;
}

// Always 32 bytes. A truthful `size` counts the items and this footer but not a header; it is left
// to the caller so that tests can give false ones.
std::string ape_footer(int version, std::size_t size, int count, unsigned flags = 0) {
    return "APETAGEX" + le32(version) + le32(size) + le32(count) + le32(flags) + std::string(8, '\0');
}

std::string id3v1(std::string title, char track = 0, char genre = '\xff') {
    // The 123 bytes span all text fields, padded with zeros. With "TAG", track and genre that
    // makes the fixed 128.
    title.resize(123);
    return "TAG" + title + track + genre;
}

const std::string audio(500, 'a');
const std::string hangul_in_cp949 = "\xc7\xd1\xb1\xdb";

TEST_F(trailing_tags, apev2_wins_over_apev1_and_that_over_id3v1) {
    const auto file = korean_mp3();
    // The APEv1 tag is made from a saved APEv2 one: the 32-byte header is cut off, the version in
    // the footer becomes 1000, size and count are kept, and the flags are cleared. It lands
    // between the APEv2 and ID3v1 tags.
    mutagen(file, R"(
from mutagen.id3 import MakeID3v1
import struct
v2 = APEv2(); v2['TITLE'] = '둘째 판'; v2['Lyrics'] = ['하나', '둘']; v2['REPLAYGAIN_TRACK_GAIN'] = '-3.20 dB'; v2.save(path)
v1 = APEv2(); v1['Title'] = 'one'; v1['Artist'] = 'one'; open('v1', 'wb').close(); v1.save('v1')
# mutagen writes version 2000 only; the first version is the same without the header.
old = open('v1', 'rb').read()[32:]
old = old[:-24] + struct.pack('<I', 1000) + old[-20:-12] + bytes(12)
id3 = ID3()
for frame in TIT2(text='id3'), TPE1(text='id3'), TALB(text='id3'), TRCK(text='200'), TCON(text='Rock'), TDRC(text='1999'):
    id3.add(frame)
open(path, 'ab').write(old + MakeID3v1(id3)))");

    // The ranking works field by field: the title comes from APEv2, the artist from APEv1, and
    // ID3v1 fills in the rest. The two lyrics values are joined by "; ".
    EXPECT_EQ(read(file), (field_map{{"TITLE", "둘째 판"},
                                     {"ARTIST", "one"},
                                     {"ALBUM", "id3"},
                                     {"YEAR", "1999"},
                                     {"TRACK", "200"},
                                     {"GENRE", "Rock"},
                                     {"LYRICS", "하나; 둘"},
                                     {"replaygain_track_gain", "-3.20 dB"}}));
}

TEST_F(trailing_tags, editing_keeps_the_audio_the_cover_and_foreign_items) {
    const auto file = korean_mp3();
    const auto checksum = kit::ffmpeg::audio_checksum(file);
    mutagen(file, R"(
tag = APEv2(); tag['Title'] = 'old'; tag['Year'] = '2001'; tag['Comment'] = 'a; b'; tag['Composer'] = ['x; y', 'z']
tag['Cover Art (Front)'] = APEValue(cover, BINARY); tag.save(path))");
    // An ID3v1 tag behind the APE tag, which the edit must deal with as well.
    kit::write_file(file, kit::read_file(file) + id3v1("stale"));

    // "갑; 을" is stored as two artists, since set text is split at "; ". Items that were not set
    // must not be split: the comment "a; b" stays one value. The empty year removes its item.
    ASSERT_TRUE(edit(file, vumo_tag::ape_v2, {{"TITLE", "새 제목 🎵"}, {"YEAR", ""}, {"ARTIST", "갑; 을"}}));

    EXPECT_THAT(kit::mutagen::ape_fields(file),
                UnorderedElementsAreArray(kit::fields{{"Title", "새 제목 🎵"},
                                                      {"Artist", "갑"},
                                                      {"Artist", "을"},
                                                      {"Comment", "a; b"},
                                                      {"Composer", "x; y"},
                                                      {"Composer", "z"},
                                                      {"Cover Art (Front)", "<180000 bytes>"}}));
    EXPECT_EQ(mutagen(file, "print(APEv2(path)['Cover Art (Front)'].value == cover)"), "True");
    EXPECT_EQ(kit::ffmpeg::audio_checksum(file), checksum);
}

TEST_F(trailing_tags, each_format_replaces_the_one_before_and_removal_leaves_the_bare_audio) {
    const auto file = korean_mp3();
    const auto bare = kit::read_file(file);

    // Each edit starts from the fields the previous one wrote, so the title has to survive the
    // change of format.
    ASSERT_TRUE(edit(file, vumo_tag::ape_v2, {}));
    ASSERT_TRUE(edit(file, vumo_tag::ape_v2, {{"Title", "한글"}}));
    ASSERT_TRUE(edit(file, vumo_tag::ape_v1, {{"Genre", "(kein)"}}));
    // The item has 8 + 5 + 1 + 5 = 19 bytes and the footer 32, hence 51. APEv1 text is CP949 with
    // a closing zero, and the genre "(kein)" is not written at all.
    EXPECT_EQ(kit::read_file(file), bare + ape_item("Title", hangul_in_cp949 + '\0') + ape_footer(1000, 51, 1));

    ASSERT_TRUE(edit(file, vumo_tag::id3v1, {{"Track", "7/12"}, {"Genre", "synthpop"}}));
    // The tag has room for one byte each, so "7/12" is stored as 7 and the genre name as its
    // number, 147.
    EXPECT_EQ(kit::read_file(file), bare + id3v1(hangul_in_cp949, 7, char(147)));
    // mutagen takes ID3v1 text for Latin-1, so encoding it back yields the original bytes, which
    // can then be decoded as CP949.
    EXPECT_EQ(mutagen(file, "t = ID3(path); print(str(t['TIT2']).encode('latin1').decode('cp949'), t['TRCK'])"),
              "한글 7");

    EXPECT_TRUE(remove(file));
    EXPECT_EQ(kit::read_file(file), bare);
}

TEST_F(trailing_tags, id3v1_cuts_texts_between_characters) {
    const auto file = kit::temp_file(L"a.mpc", audio);
    const std::string long_comment(40, 'c');
    ASSERT_TRUE(edit(file, vumo_tag::id3v1,
                     {{"Title", "1가나다라마바사아자차카타파하끝"}, {"Comment", long_comment}, {"Track", "3"}}));

    // In CP949 the digit and 14 syllables fill 29 of the 30 title bytes, and the next syllable
    // needs two. The comment is cut to 28 because a zero byte and the track take the last two of
    // its 30.
    EXPECT_EQ(read(file), (field_map{{"TITLE", "1가나다라마바사아자차카타파하"},
                                     {"COMMENT", long_comment.substr(0, 28)},
                                     {"TRACK", "3"}}));
    // The last byte of the title field, 3 + 29 from the tag's start, is zero and not half a
    // character.
    EXPECT_EQ(kit::read_file(file)[audio.size() + 32], '\0');
}

// ID3v1.1 keeps the track in one byte, and 0 there is no track; the comment then has the byte before it too.
TEST_F(trailing_tags, an_id3v1_track_that_a_byte_cannot_hold_is_left_out) {
    const std::string comment(30, 'c');
    // Cut to one byte, 300 would turn into 44, 256 into 0 and -1 into 255.
    for (const char* track : {"300", "256", "-1", "0", "A1"}) {
        SCOPED_TRACE(track);
        const auto file = korean_mp3();

        ASSERT_TRUE(edit(file, vumo_tag::id3v1, {{"Comment", comment}, {"Track", track}}));

        EXPECT_EQ(kit::ffmpeg::probe(file, "format_tags=track"), "");
        EXPECT_EQ(kit::ffmpeg::probe(file, "format_tags=comment"), comment);
        DeleteFileW(file.c_str());
    }
}

TEST_F(trailing_tags, damaged_sizes_never_cost_audio) {
    const std::string item = ape_item("Title", "t");
    // The fourth tail adds an item whose value claims 4 GiB, together with a huge item count; the
    // last gives a size smaller than the footer itself.
    const std::string tails[] = {
        item + ape_footer(2000, item.size() + 32 + 100, 1),     // reaches into the audio
        item + ape_footer(2000, 0xfffffff0, 1),                 // longer than the file
        item + ape_footer(2000, item.size() + 32, 1, 1u << 31), // claims a header that is not there
        item + le32(0xffffffff) + le32(0) + "K\0"s + ape_footer(2000, item.size() + 10 + 32, 0x7fffffff),
        item + ape_footer(2000, 0, 1),
    };
    for (const std::string& tail : tails) {
        const auto file = kit::temp_file(L"a.mpc", audio + tail);
        ASSERT_TRUE(edit(file, vumo_tag::ape_v2, {{"Title", "new"}}));
        // Bytes of a damaged tag may stay behind, but none of the 500 in front may go.
        EXPECT_TRUE(kit::read_file(file).starts_with(audio));
        EXPECT_EQ(read(file), (field_map{{"TITLE", "new"}}));
    }
}

TEST_F(trailing_tags, the_middle_of_an_ape_header_is_no_id3v1_tag) {
    const auto file = kit::temp_file(L"a.aac", audio);
    // Header, item and footer take 32 + 67 + 32 = 131 bytes. The letters TAG inside APETAGEX start
    // at offset 3, so they fall exactly 128 bytes from the end, where an ID3v1 tag would begin.
    const std::string title(53, 't');
    ASSERT_TRUE(edit(file, vumo_tag::ape_v2, {{"Title", title}}));
    const auto tagged = kit::read_file(file);
    ASSERT_EQ(tagged.substr(tagged.size() - 128, 3), "TAG");

    EXPECT_EQ(read(file), (field_map{{"TITLE", title}}));
    ASSERT_TRUE(edit(file, vumo_tag::id3v2, {}));
    // Writing ID3v2 leaves the audio and the APE tag together in one unbroken piece.
    EXPECT_THAT(kit::read_file(file), testing::HasSubstr(tagged));
}

TEST_F(trailing_tags, are_found_beyond_4_gib) {
    const auto file = kit::temp_file(L"long.tta", "");
    // Truncating upwards extends the file to 5 GiB without writing the data, so the tag's offset
    // no longer fits in 32 bits.
    mutagen(file, "open(path, 'r+b').truncate(5 << 30); tag = APEv2(); tag['Title'] = '먼 곳'; tag.save(path)");

    EXPECT_EQ(read(file), (field_map{{"TITLE", "먼 곳"}}));
}

TEST_F(trailing_tags, stay_untouched_behind_an_id3v2_tag) {
    const auto file = korean_mp3();
    mutagen(file, R"(
ape = APEv2(); ape['Title'] = 'ape'; ape['Album'] = 'ape'; ape.save(path)
id3 = ID3(); id3.add(TIT2(text='id3')); id3.save(path))");
    const auto before = kit::read_file(file);

    // An ID3v2 tag shuts out the trailing ones completely: the APE album does not fill the gap.
    // Writing a trailing format is refused as well.
    EXPECT_EQ(read(file), (field_map{{"TITLE", "id3"}}));
    EXPECT_FALSE(edit(file, vumo_tag::ape_v2, {{"Title", "new"}}));
    EXPECT_EQ(kit::read_file(file), before);
}

TEST_F(trailing_tags, a_file_that_cannot_be_replaced_is_a_failure_in_every_format) {
    const auto before = audio + id3v1("old");
    const auto read_only = kit::temp_file(L"music\\read-only.mp3", before);
    ASSERT_TRUE(SetFileAttributesW(read_only.c_str(), FILE_ATTRIBUTE_READONLY));
    const auto held = kit::temp_file(L"music\\held.mp3", before);
    // Others may still read and write the file while this handle is open, but delete sharing is
    // withheld, so it cannot be renamed or replaced.
    const unique_handle holder(CreateFileW(held.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                           OPEN_EXISTING, 0, nullptr));

    for (const auto& file : {read_only, held}) {
        for (int mode = -1; mode <= vumo_tag::id3v2; ++mode)
            EXPECT_FALSE(edit(file, mode, {{"Title", "new"}})) << mode;
        EXPECT_FALSE(remove(file));
        EXPECT_EQ(kit::read_file(file), before);
    }
    // Only the two originals remain, so the failed attempts left no temporary file in the folder.
    EXPECT_EQ(kit::names_in(kit::temp_path(L"music")).size(), 2u);
}

TEST_F(trailing_tags, the_container_needs_a_stream_and_leaves_it_where_it_stood) {
    vumo_tag tag;
    // Without a stream, setting has no effect, reading gives empty text and not null, and updating
    // fails.
    tag.set_field("Title", "ignored");
    EXPECT_STREQ(tag.get_field("Title"), "");
    EXPECT_FALSE(tag.set_stream(nullptr));
    EXPECT_FALSE(tag.update(vumo_tag::ape_v2));

    auto file = open(kit::temp_file(L"a.mpc", audio + id3v1("first") + id3v1("last  ")));
    file->seek(7, SEEK_SET);
    ASSERT_TRUE(tag.set_stream(file.get()));
    // Of two ID3v1 tags in a row the one at the very end counts. Padding spaces are trimmed, and
    // names match regardless of case.
    EXPECT_STREQ(tag.get_field("tItLe"), "last");
    tag.set_field("Album", nullptr);
    EXPECT_TRUE(tag.update(vumo_tag::ape_v2));
    EXPECT_EQ(file->tell(), 7);
    EXPECT_TRUE(tag.remove());
    // Removal changes the file, not the fields already loaded.
    EXPECT_STREQ(tag.get_field("Title"), "last");
}

} // namespace
