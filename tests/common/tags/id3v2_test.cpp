/*
 * Tests how ID3v2 tags are read, edited and removed, together with the ID3v1 and APE tags that may
 * stand in the same file. Test files come either from mutagen scripts run on a real MP3 or from
 * bytes put together by number, frame and tag. The code under test then reads or edits the file,
 * and the result is checked by reading it back, by asking mutagen or ffprobe, and by comparing the
 * audio. Most byte-built files use a run of one letter as audio, so that a lost or moved byte
 * shows in a plain string search.
 */
#include "tests/common/tags/tagged_file.h"

#include "common/core/text.h"
#include "common/tags/id3v2_tag.h"
#include "common/tags/mpeg_header.h"
#include "tests/kit/tools.h"

#include <psapi.h>
#include <random>

namespace {

using namespace std::string_literals;
using testing::HasSubstr;

class id3v2 : public file_test {
protected:
    // One line for each frame, sorted, as a conforming reader sees it: encoding 0 is Latin-1.
    static std::string frames(const std::wstring& path) {
        // translate=False keeps the frames of the file's own version, so TYER is not turned into
        // TDRC, and load_v1=False keeps an ID3v1 tag from filling in for missing frames. The first
        // line printed is the tag's major version.
        return mutagen(path, R"(
def show(frame):
    if frame.FrameID == 'APIC':
        return f'{frame.mime} {frame.data == cover}'
    text = frame.text if isinstance(frame.text, str) else '|'.join(map(str, frame.text))
    return f'{int(frame.encoding)} {getattr(frame, "desc", "")}={text}'
tag = ID3(path, translate=False, load_v1=False)
print(tag.version[1], *sorted(f'{frame.FrameID} {show(frame)}' for frame in tag.values()), sep='\n'))");
    }
};

// Writes value as four big-endian digits of the given width, one in each byte. Tag sizes use 7
// bits, so that no byte has its top bit set: 200 becomes 0, 0, 1, 72 with 7 bits, but 0, 0, 0, 200
// with 8. Higher bits that do not fit are dropped.
std::string number(std::size_t value, int bits) {
    const std::size_t mask = (1 << bits) - 1;
    return {char(value >> 3 * bits & mask), char(value >> 2 * bits & mask), char(value >> bits & mask),
            char(value & mask)};
}

// Builds a frame with a ten-byte header: id, size and two flag bytes, of which only the second can
// be set. Version 3 stores sizes with 8 bits and version 4 with 7, but below 128 bytes both look
// the same, so the default serves short frames of either.
std::string frame(const std::string& id, const std::string& data, char flags = 0, int size_bits = 7) {
    return id + number(data.size(), size_bits) + '\0' + flags + data;
}

// The size counts the body alone, without the ten bytes of the header or of the footer. Flag 0x10
// announces a footer, which repeats the header under the letters "3DI" and lets a reader find a
// tag from its end.
std::string tag(char version, const std::string& body, char flags = 0) {
    const std::string header = ""s + version + '\0' + flags + number(body.size(), 7);
    return "ID3" + header + body + (flags & 0x10 ? "3DI" + header : "");
}

const std::string audio(500, 'a');

// Wine counts no private bytes, but the pages that a process has touched.
std::size_t peak_memory() {
    // The peak never falls while the process runs, so the difference between two calls is how far
    // memory rose above its earlier height, even if it was freed in between.
    PROCESS_MEMORY_COUNTERS counters{.cb = sizeof counters};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters.PeakWorkingSetSize;
}

// Covers the four text encodings and mixes frames that are shown as fields with some that are not:
// the composer, the described comment, MOOD and the cover. It ends with a line break, so a test
// can append the command that saves the tag.
const std::string write_rich_tag = R"(
tag = ID3()
for frame in [TIT2(encoding=3, text='옛 제목'), TPE1(encoding=1, text='가수'), TALB(encoding=2, text='앨범'),
              TDRC(encoding=0, text='2004'), TRCK(encoding=0, text='3/12'), TCON(encoding=0, text='Jazz'),
              COMM(encoding=3, lang='kor', text='설명'), COMM(encoding=3, lang='eng', desc='normalisation', text='0001'),
              USLT(encoding=1, lang='kor', desc='절', text='가사'), TCOM(encoding=3, text='작곡가'),
              TXXX(encoding=0, desc='REPLAYGAIN_TRACK_GAIN', text='-1.00 dB'), TXXX(encoding=3, desc='MOOD', text='맑음'),
              APIC(mime='image/jpeg', data=cover)]:
    tag.add(frame)
)";

// The order matters: the first entry writes version 3 and the second version 4, and a test below
// picks its expected text by the same index. update_to_v23 is what turns TDRC into TYER.
const std::string save_as[] = {"tag.update_to_v23(); tag.save(path, v2_version=3)", "tag.save(path, v2_version=4)"};

TEST_F(id3v2, reads_what_mutagen_wrote) {
    for (const std::string& save : save_as) {
        const auto file = korean_mp3();
        mutagen(file, write_rich_tag + save);
        // The whole map is compared, so a composer, MOOD or described comment that turned up as a
        // field would fail here too.
        EXPECT_EQ(read(file), (field_map{{"TITLE", "옛 제목"},
                                         {"ARTIST", "가수"},
                                         {"ALBUM", "앨범"},
                                         {"YEAR", "2004"},
                                         {"TRACK", "3/12"},
                                         {"GENRE", "Jazz"},
                                         {"COMMENT", "설명"},
                                         {"LYRICS", "가사"},
                                         {"replaygain_track_gain", "-1.00 dB"}}))
            << save;
        DeleteFileW(file.c_str());
    }
}

TEST_F(id3v2, editing_changes_nothing_but_the_edited_fields) {
    // TALB is missing from both because the edit sets Album to an empty text, which removes the
    // frame. The gain is found whatever the case of its description, so the capitalised one is
    // replaced and not doubled. Frames that the edit does not name keep their text and encoding.
    const std::string expected[] = {
        "3\nAPIC image/jpeg True\nCOMM 1 =설명\nCOMM 1 normalisation=0001\nTCOM 1 =작곡가\nTCON 0 =Jazz\n"
        "TIT2 1 =새 제목\nTPE1 1 =가수\nTRCK 0 =3/12\nTXXX 0 replaygain_track_gain=+2.00 dB\nTXXX 1 MOOD=맑음\n"
        "TYER 0 =2020\nUSLT 1 절=가사",
        "4\nAPIC image/jpeg True\nCOMM 3 =설명\nCOMM 3 normalisation=0001\nTCOM 3 =작곡가\nTCON 0 =Jazz\nTDRC 0 =2020\n"
        "TIT2 3 =새 제목\nTPE1 1 =가수\nTRCK 0 =3/12\nTXXX 0 replaygain_track_gain=+2.00 dB\nTXXX 3 MOOD=맑음\n"
        "USLT 1 절=가사"};
    for (int i : {0, 1}) {
        const auto file = korean_mp3();
        const auto checksum = kit::ffmpeg::audio_checksum(file);
        mutagen(file, write_rich_tag + save_as[i]);

        ASSERT_TRUE(
            edit(file, vumo_tag::id3v2,
                 {{"Title", "새 제목"}, {"Album", ""}, {"Year", "2020"}, {"replaygain_track_gain", "+2.00 dB"}}));

        EXPECT_EQ(frames(file), expected[i]);
        EXPECT_EQ(kit::ffmpeg::audio_checksum(file), checksum);
        DeleteFileW(file.c_str());
    }
}

TEST_F(id3v2, a_new_tag_holds_ascii_as_latin1_and_the_rest_in_unicode) {
    const auto file = korean_mp3();
    // Kept to show at the end that removal gives back the original file byte for byte.
    const auto bare = kit::read_file(file);
    // In UTF-16 this takes over 600 bytes, so the frame's size no longer fits in seven bits and a
    // wrong size encoding would show.
    const std::string lyrics = std::string(300, 'l') + "\nสวัสดี";
    const field_map fields{{"TITLE", "Café 🎵"},
                           {"ARTIST", "가수"},
                           {"GENRE", "Rock"},
                           {"COMMENT", "설명"},
                           {"LYRICS", lyrics},
                           {"TRACK", "5"},
                           {"replaygain_album_peak", "1.0 ✔"}};

    ASSERT_TRUE(edit(file, vumo_tag::id3v2, fields));

    // The genre is stored as a reference to its number, "(17)", and still reads back as Rock. Only
    // texts beyond ASCII take encoding 1.
    EXPECT_EQ(frames(file), "3\nCOMM 1 =설명\nTCON 0 =(17)\nTIT2 1 =Café 🎵\nTPE1 1 =가수\nTRCK 0 =5\n"
                            "TXXX 1 replaygain_album_peak=1.0 ✔\nUSLT 1 =" +
                                lyrics);
    EXPECT_EQ(read(file), fields);
    // The edit also adds an ID3v1 tag. mutagen decodes its bytes as Latin-1, so encoding them
    // again gives the raw bytes, which are Korean in code page 949.
    EXPECT_EQ(mutagen(file, R"(
t = ParseID3v1(open(path, 'rb').read()[-128:])
print(str(t['TPE1']).encode('latin1').decode('cp949'), t['TRCK'], t['TCON']))"),
              "가수 5 17");

    EXPECT_TRUE(remove(file));
    EXPECT_EQ(kit::read_file(file), bare);
}

TEST_F(id3v2, ffprobe_reads_every_frame_written_in_unicode) {
    // An untagged file gets a tag of version 3, while one that has version 4 stays with it; kept
    // lists what ffprobe must still show from before the edit.
    const struct {
        const char* version;
        std::string tag;
        std::vector<std::string_view> kept;
    } cases[] = {
        {"3", "", {}},
        {"4", "tag = ID3(); tag.add(TPE1(encoding=0, text='old')); tag.save(path, v2_version=4)", {"artist=old"}},
    };
    for (const auto& [version, tag, kept] : cases) {
        SCOPED_TRACE(version);
        const auto file = korean_mp3();
        if (!tag.empty())
            mutagen(file, tag);

        ASSERT_TRUE(edit(
            file, vumo_tag::id3v2,
            {{"Title", "새 제목"}, {"Comment", "설명"}, {"Lyrics", "가사"}, {"replaygain_track_gain", "-1.00 dB ✔"}}));

        // Any frame that ffprobe cannot decode is named on its errors.
        const auto probed = kit::run({"ffprobe", "-v", "error", "-show_entries", "format_tags", "-of",
                                      "default=noprint_wrappers=1:nokey=0", file});
        EXPECT_EQ(probed.errors, "");
        // These views, like those in tags, do not own their text; the latter point into
        // probed.output, which lives until the end of the round.
        std::vector<std::string_view> expected = {"comment=설명", "lyrics-und=가사", "replaygain_track_gain=-1.00 dB ✔",
                                                  "title=새 제목"};
        expected.insert(expected.end(), kept.begin(), kept.end());
        std::vector<std::string_view> tags;
        // Other lines are passed over, and the four characters of "TAG:" are cut off.
        for (std::string_view line : split(probed.output, '\n'))
            if (line.starts_with("TAG:"))
                tags.push_back(line.substr(4));
        EXPECT_THAT(tags, testing::UnorderedElementsAreArray(expected));
        EXPECT_EQ(mutagen(file, "t = ID3(path); print(t.version[1], t['COMM::und'], t['USLT::und'])"),
                  version + " 설명 가사"s);
        DeleteFileW(file.c_str());
    }
}

// ID3v2.3 holds four digits in TYER and the day in TDAT; version 4 keeps the whole date in TDRC.
TEST_F(id3v2, a_date_goes_into_the_frames_of_its_version_and_reads_back_as_typed) {
    // TDAT holds the day before the month, so 2024-05-06 gives TYER 2024 and TDAT 0605. A month
    // without a day has no frame in version 3, so 2024-05 stays whole in TYER, where ffprobe finds
    // no date. In the row that types 2025, the old TDAT and TIME must go, or readers would join
    // them to the new year.
    const struct {
        const char* start; // Python that tags the file first
        const char* typed;
        const char* frames;
        const char* ffprobe_date;
    } cases[] = {
        {"", "2024-05-06", "3\nTDAT 0 =0605\nTYER 0 =2024", "2024-05-06"},
        {"", "1999", "3\nTYER 0 =1999", "1999"},
        // What ID3v2.3 cannot hold stays as it was typed.
        {"", "2024-05", "3\nTYER 0 =2024-05", ""},
        {"tag = ID3(); tag.add(TDRC(text='2001-02-03')); tag.add(TIME(text='1230')); tag.update_to_v23()\n"
         "tag.save(path, v2_version=3)",
         "2025", "3\nTYER 0 =2025", "2025"},
        {"tag = ID3(); tag.add(TDRC(text='2001')); tag.save(path, v2_version=4)", "2024-05-06", "4\nTDRC 0 =2024-05-06",
         "2024-05-06"},
    };
    for (const auto& [start, typed, expected_frames, ffprobe_date] : cases) {
        SCOPED_TRACE(typed);
        const auto file = korean_mp3();
        if (*start)
            mutagen(file, start);

        ASSERT_TRUE(edit(file, vumo_tag::id3v2, {{"Year", typed}}));

        EXPECT_EQ(frames(file), expected_frames);
        EXPECT_EQ(kit::ffmpeg::probe(file, "format_tags=date"), ffprobe_date);
        EXPECT_EQ(read(file), (field_map{{"YEAR", typed}}));
        DeleteFileW(file.c_str());
    }
}

TEST_F(id3v2, reads_the_day_that_others_keep_in_tdat) {
    const auto file = korean_mp3();
    mutagen(file, "tag = ID3(); tag.add(TDRC(text='2004-01-02')); tag.update_to_v23(); tag.save(path, v2_version=3)");

    // TYER 2004 and TDAT 0201 are joined into one date.
    EXPECT_EQ(read(file), (field_map{{"YEAR", "2004-01-02"}}));
    ASSERT_TRUE(edit(file, vumo_tag::id3v2, {{"Title", "새 제목"}}));
    // An edit of the title leaves the date in its two frames, with the encoding that mutagen gave
    // them.
    EXPECT_EQ(frames(file), "3\nTDAT 1 =0201\nTIT2 1 =새 제목\nTYER 1 =2004");
}

TEST_F(id3v2, removal_keeps_the_cover_and_foreign_frames) {
    const auto file = korean_mp3();
    // v1=2 makes mutagen add an ID3v1 tag even where there was none, so that the removal has one
    // to take away.
    mutagen(file, write_rich_tag + "tag.save(path, v1=2)");

    ASSERT_TRUE(remove(file));

    // What stays are the frames that no field shows. The lyrics go although their frame has a
    // description.
    EXPECT_EQ(frames(file), "4\nAPIC image/jpeg True\nCOMM 3 normalisation=0001\nTCOM 3 =작곡가\nTXXX 3 MOOD=맑음");
    EXPECT_EQ(mutagen(file, "print(ParseID3v1(open(path, 'rb').read()[-128:]))"), "None");
}

TEST_F(id3v2, an_edit_and_a_removal_reach_the_ape_tag_beside_it) {
    const auto file = korean_mp3();
    const auto checksum = kit::ffmpeg::audio_checksum(file);
    // The same title and artist stand in three tags, while the composer and the cover in the APE
    // tag belong to no field.
    mutagen(file, R"(
tag = ID3(); tag.add(TIT2(encoding=3, text='옛 제목')); tag.add(TPE1(encoding=3, text='가수')); tag.save(path, v1=2)
ape = APEv2(); ape['Title'] = '옛 제목'; ape['Artist'] = '가수'; ape['Composer'] = '작곡가'
ape['Cover Art (Front)'] = APEValue(cover, BINARY); ape.save(path))");

    ASSERT_TRUE(edit(file, vumo_tag::id3v2, {{"Title", "새 제목"}}));

    // The cover is binary, so it is left out of the sorted texts and compared by itself.
    const std::string show = R"(
ape = APEv2(path)
print(ID3(path).get('TIT2'), str(ParseID3v1(open(path, 'rb').read()[-128:])['TIT2']).encode('latin1').decode('cp949'),
      *sorted(f'{k}={v}' for k, v in ape.items() if k != 'Cover Art (Front)'), ape['Cover Art (Front)'].value == cover))";
    EXPECT_EQ(mutagen(file, show), "새 제목 새 제목 Artist=가수 Composer=작곡가 Title=새 제목 True");
    EXPECT_EQ(kit::ffmpeg::audio_checksum(file), checksum);

    ASSERT_TRUE(remove(file));
    // The APE tag loses the title and artist but stays for the sake of its other two items, while
    // the ID3v1 tag goes altogether.
    EXPECT_EQ(mutagen(file, R"(
a = APEv2(path)
print(ParseID3v1(open(path, 'rb').read()[-128:]), sorted(a.keys()), a['Cover Art (Front)'].value == cover))"),
              "None ['Composer', 'Cover Art (Front)'] True");
    EXPECT_EQ(read(file), field_map());
    EXPECT_EQ(kit::ffmpeg::audio_checksum(file), checksum);
}

// As ReplayGain programs leave a file that had an ID3v2 tag: the gain in an APE tag at its end.
TEST_F(id3v2, reads_the_gain_of_an_ape_tag_behind_it_and_an_edit_keeps_both_tags_in_step) {
    const auto file = korean_mp3();
    mutagen(file, R"(
tag = ID3(); tag.add(TIT2(encoding=3, text='옛 제목')); tag.save(path)
ape = APEv2(); ape['REPLAYGAIN_TRACK_GAIN'] = '-6.00 dB'; ape['REPLAYGAIN_TRACK_PEAK'] = '0.5'; ape.save(path))");
    const std::string both = "print(*sorted(f'{k}={v}' for k, v in ID3(path).items()), "
                             "*sorted(f'{k}={v}' for k, v in APEv2(path).items()))";
    // The fields of both tags are merged: the title comes from ID3v2, the gain and peak from the
    // APE tag.
    EXPECT_EQ(
        read(file),
        (field_map{{"TITLE", "옛 제목"}, {"replaygain_track_gain", "-6.00 dB"}, {"replaygain_track_peak", "0.5"}}));

    ASSERT_TRUE(edit(file, vumo_tag::id3v2, {{"Title", "새 제목"}}));
    // The title is not copied into an APE tag that had none, nor the gain into the ID3v2 tag.
    EXPECT_EQ(mutagen(file, both), "TIT2=새 제목 REPLAYGAIN_TRACK_GAIN=-6.00 dB REPLAYGAIN_TRACK_PEAK=0.5");

    // An edit of the gain itself goes into both tags, so that no reader finds the old value.
    ASSERT_TRUE(edit(file, vumo_tag::id3v2, {{"replaygain_track_gain", "-3.00 dB"}}));
    EXPECT_EQ(read(file)["replaygain_track_gain"], "-3.00 dB");
    EXPECT_EQ(mutagen(file, "print(ID3(path)['TXXX:replaygain_track_gain'], APEv2(path)['REPLAYGAIN_TRACK_GAIN'])"),
              "-3.00 dB -3.00 dB");
}

TEST_F(id3v2, never_writes_to_a_file_with_the_same_ansi_name) {
    // Neither Thai letter exists in the Korean code page, so both names turn into the same one
    // there. Opening the file by a narrowed name could reach this one instead.
    const auto other = kit::temp_file(L"ก.aac", audio);
    const auto path = kit::temp_file(L"ข.aac", audio);
    auto file = open(path);
    vumo_tag container;
    container.set_stream(file.get());

    // The second time, the stream has been closed by the first.
    for (const char* genre : {"(Live) ไทย", "ไทย"}) {
        // The first genre starts with a parenthesis, which in TCON can open a reference to a genre
        // number, yet it must come back as typed.
        container.set_field("Genre", genre);
        ASSERT_TRUE(container.update(vumo_tag::id3v2));
        EXPECT_EQ(read(path), (field_map{{"GENRE", genre}}));
    }
    EXPECT_EQ(kit::read_file(other), audio);
}

TEST_F(id3v2, reads_unusual_tags_and_keeps_them_readable_through_an_edit) {
    // The s suffix keeps the zero byte that stands for encoding 0; a plain literal would end at
    // it.
    const std::string title = frame("TIT2", "\0t"s);
    // With its encoding byte this makes 201 bytes. Written as a plain size, that sets the top bit,
    // which a 7-bit size never does, so a reader can tell the two apart.
    const std::string long_text(200, 'x');
    // In version 3 the size of an extended header leaves out its own four bytes, in version 4 it
    // includes them, so both cases say 6. Unsynchronised data has a zero after 0xFF: version 3
    // counts a frame's size without it (5), version 4 with it (6).
    const struct {
        const char* what;
        // Some texts are split after "\0" because digits that followed directly would be read as
        // part of the octal escape. In encoding 0 the bytes C7 D1 are one Korean letter; the B1
        // after them is half of another and is dropped.
        std::string bytes;
        field_map fields;
    } cases[] = {
        {"first frame wins", tag(3, title + frame("TIT2", "\0u"s)) + audio, {{"TITLE", "t"}}},
        {"year of version 3", tag(3, frame("TDRC", "\0002"s) + frame("TYER", "\0001"s)) + audio, {{"YEAR", "1"}}},
        {"big-endian mark", tag(3, frame("TIT2", "\1\xfe\xff\xd5\x5c")) + audio, {{"TITLE", "한"}}},
        {"half a character", tag(3, frame("TIT2", "\0\xc7\xd1\xb1"s)) + audio, {{"TITLE", "한"}}},
        {"unknown encoding", tag(3, frame("TIT2", "\4t") + frame("TALB", "")) + audio, {}},
        {"descriptor alone", tag(3, frame("COMM", "\0engnote\0"s)) + audio, {{"COMMENT", "note"}}},
        {"refined genre", tag(3, frame("TCON", "\0(17)Loud"s)) + audio, {{"GENRE", "Loud"}}},
        {"unknown genre", tag(3, frame("TCON", "\0(200)"s)) + audio, {}},
        {"genre by its number alone",
         tag(3, frame("TCON", "\0"
                              "17"s)) +
             audio,
         {{"GENRE", "Rock"}}},
        {"genres one after the other", tag(3, frame("TCON", "\0(13)(17)"s)) + audio, {{"GENRE", "Rock"}}},
        {"remix", tag(3, frame("TCON", "\0(RX)"s)) + audio, {{"GENRE", "Remix"}}},
        {"number of no genre",
         tag(3, frame("TCON", "\0"
                              "2000"s)) +
             audio,
         {{"GENRE", "2000"}}},
        {"plain comment after a described one",
         tag(3, frame("COMM", "\0engiTunNORM\0 1"s) + frame("COMM", "\0eng\0plain"s)) + audio,
         {{"COMMENT", "plain"}}},
        {"date of version 4 in version 3",
         tag(3, frame("TDRC", "\0"
                              "2001"s)) +
             audio,
         {{"YEAR", "2001"}}},
        {"year of version 3 in version 4",
         tag(4, frame("TYER", "\0"
                              "2001"s)) +
             audio,
         {{"YEAR", "2001"}}},
        {"compressed frame", tag(3, frame("TIT2", "\0z"s, '\x80') + title) + audio, {{"TITLE", "t"}}},
        {"extended header 3", tag(3, number(6, 8) + std::string(6, '\0') + title, 0x40) + audio, {{"TITLE", "t"}}},
        {"extended header 4", tag(4, number(6, 7) + "\1\0"s + title, 0x40) + audio, {{"TITLE", "t"}}},
        {"unsynchronised tag",
         tag(3, "TIT2" + number(5, 8) + "\0\0\1\xff\0\xfet\0"s, '\x80') + audio,
         {{"TITLE", "t"}}},
        {"unsynchronised frames",
         tag(4, frame("TIT2", "\1\xff\0\xfet\0"s) + frame("TALB", "\0a"s), '\x80') + audio,
         {{"TITLE", "t"}, {"ALBUM", "a"}}},
        {"data length", tag(4, frame("TIT2", number(5, 7) + "\1\xff\0\xfet\0"s, 3)) + audio, {{"TITLE", "t"}}},
        {"plain sizes in version 4",
         tag(4, frame("TALB", '\0' + long_text, 0, 8) + title) + audio,
         {{"TITLE", "t"}, {"ALBUM", long_text}}},
        {"footer at the start", tag(4, title, 0x10) + audio, {{"TITLE", "t"}}},
        {"appended", audio + tag(4, title, 0x10), {{"TITLE", "t"}}},
    };
    // Each case is copied, since the artist is added to fields below.
    for (auto [what, bytes, fields] : cases) {
        SCOPED_TRACE(what);
        const auto file = kit::temp_file(L"a.aac", bytes);
        EXPECT_EQ(read(file), fields);

        ASSERT_TRUE(edit(file, vumo_tag::id3v2, {{"Artist", "new"}}));
        fields["ARTIST"] = "new";
        EXPECT_EQ(read(file), fields);
        // After the edit a zero byte stands right before the audio and an ID3v1 tag right after
        // it, also where the ID3v2 tag was appended before.
        EXPECT_THAT(kit::read_file(file), HasSubstr('\0' + audio + "TAG"));
    }
}

TEST_F(id3v2, a_tag_of_version_2_at_the_start_leaves_the_fields_to_one_at_the_end) {
    // Version 2 has names of three letters and sizes of three bytes, with no flags: here the size
    // is 4, for the encoding byte and "old".
    const std::string old_frame = "TT2\0\0\4\0old"s;
    const std::string old_tag = "ID3\2\0\0"s + number(old_frame.size(), 7) + old_frame;
    const auto file = kit::temp_file(L"a.aac", old_tag + audio + tag(4, frame("TIT2", "\0t"s), 0x10));
    EXPECT_EQ(read(file), (field_map{{"TITLE", "t"}}));
    // Without a second tag, the old title is not shown at all.
    EXPECT_EQ(read(kit::temp_file(L"b.aac", old_tag + audio)), field_map());
}

TEST_F(id3v2, an_edit_keeps_the_fields_that_were_never_shown) {
    // The parts are the encoding, a three-letter image format, the picture type, an empty
    // description and the image data.
    const std::string picture = "\0JPG\3\0picture"s;
    const std::string version_2 = "TT2\0\0\4\0old"s + "PIC\0\0"s + char(picture.size()) + picture;
    const auto file = kit::temp_file(L"a.mp3", tag(2, version_2) + audio + "TAGone" + std::string(124, '\0') + '\xff');
    EXPECT_EQ(read(file), field_map());

    ASSERT_TRUE(edit(file, vumo_tag::id3v2, {{"Artist", "new"}}));

    // The title and picture of the old tag must outlive an edit that names neither of them.
    EXPECT_EQ(mutagen(file, "t = ID3(path); p = t['APIC:']; print(t['TIT2'], t['TPE1'], p.mime, p.data)"),
              "old new image/jpeg b'picture'");
    EXPECT_THAT(kit::read_file(file), HasSubstr(audio + "TAGone"));
}

TEST_F(id3v2, a_tag_that_is_not_understood_is_never_rewritten) {
    const std::string title = frame("TIT2", "\0t"s);
    // In the second case 100 bytes are claimed but the title and the zero take 13, so 87 bytes of
    // audio would count as tag. The extended header's size 0xfffffffe wraps round to 2 if its own
    // four bytes are added in 32 bits. The last two are a version 2 frame with an unknown name and
    // a tag of version 5.
    const std::string cases[] = {
        "ID3\3\0\0"s + number(100000, 7) + title + audio,         // longer than the file
        "ID3\3\0\0"s + number(100, 7) + title + '\0' + audio,     // reaches into the audio
        "ID3\4\0\x10"s + number(title.size(), 7) + title + audio, // claims a footer that is not there
        tag(3, title + "APIC" + number(0xffffffff, 8) + "\0\0cover"s) + audio,
        tag(3, number(0xfffffffe, 8) + title, 0x40) + audio,
        tag(2, "ZZZ\0\0\1z"s) + audio,
        tag(5, title) + audio,
    };
    for (const std::string& bytes : cases) {
        const auto file = kit::temp_file(L"a.aac", bytes);
        // The edit must report failure and leave each byte as it was.
        EXPECT_FALSE(edit(file, vumo_tag::id3v2, {{"Title", "new"}}));
        EXPECT_EQ(kit::read_file(file), bytes);
    }
}

// The most that a header can claim, over a hole: an unfinished copy, or a file made to make the player ask for memory.
TEST_F(id3v2, a_tag_that_claims_far_more_than_its_frames_costs_only_what_they_hold) {
    // Four digits of seven bits hold at most 2^28 - 1, just under 256 MiB.
    constexpr std::size_t claimed = (1 << 28) - 1;
    const std::wstring mp3 = kit::fixtures::mp3();
    const auto file = kit::temp_file(L"큰 태그.mp3", "ID3\3\0\0"s + number(claimed, 7) + frame("TIT2", "\3큰 태그"s));
    // Seeking past the end leaves a hole after the single frame, so the MP3 starts exactly where
    // the header says the tag ends.
    kit::python("with open(sys.argv[1], 'r+b') as out:\n"
                "    out.seek(int(sys.argv[2]))\n"
                "    out.write(open(sys.argv[3], 'rb').read())",
                {file, std::to_string(id3v2_header_size + claimed), mp3});
    // Taken after the file is made, so that its making does not count.
    const std::size_t peak_before = peak_memory();

    EXPECT_EQ(read(file), (field_map{{"TITLE", "큰 태그"}}));
    mpeg_header header;
    // The stream lives only until the end of this statement, so the offset asked for next must
    // have been found by then.
    EXPECT_TRUE(header.set_stream(open(file).get()));
    EXPECT_EQ(header.get_data_offset(), id3v2_header_size + claimed);
    ASSERT_TRUE(edit(file, vumo_tag::id3v2, {{"Title", "작은 태그"}}));
    EXPECT_EQ(read(file), (field_map{{"TITLE", "작은 태그"}}));
    // This reads the whole file into memory before the peak is taken again, so the limit below
    // also needs the edit to have shrunk the huge tag.
    EXPECT_NE(kit::read_file(file).find(kit::read_file(mp3)), std::string::npos);

    // The limit is 16 MiB, a small part of what the header claims.
    EXPECT_LT(peak_memory() - peak_before, std::size_t(16) << 20);
}

TEST_F(id3v2, random_damage_to_a_tag_never_costs_audio) {
    const std::string frames = frame("TIT2", "\1\xff\xfet\0"s) + frame("COMM", "\1eng\xff\xfe\0\0\xff\xfe!\0"s) +
                               frame("TXXX", "\3replaygain_track_gain\0001"s) + frame("TCON", "\0(17)"s);
    // The default seed gives the same damage in every run, so a round that fails can be repeated
    // by its number.
    std::minstd_rand random;
    for (int round = 0; round < 300; ++round) {
        // The rounds go through versions 2, 3 and 4. The ten zeros are padding, and the audio is
        // added only after the damage, so it is never hit itself.
        std::string bytes = tag(char(2 + round % 3), frames + std::string(10, '\0'));
        for (int i = 0; i < 2; ++i)
            bytes[random() % bytes.size()] = char(random());
        const auto file = kit::temp_file(L"a.aac", bytes + audio);
        // The result is left unchecked, because the edit may refuse a damaged tag or rewrite it;
        // either way the audio must remain whole.
        edit(file, vumo_tag::id3v2, {{"Title", "new"}});
        ASSERT_THAT(kit::read_file(file), HasSubstr(audio)) << round;
    }
}

TEST_F(id3v2, editing_keeps_the_bytes_of_the_other_id3v1_fields) {
    std::string id3v1 = "TAGCaf\xe9 del Mar, ol\xe9"; // Latin-1, which the Korean code page cannot read
    id3v1.resize(128);
    id3v1.back() = '\xbd'; // beyond the list of genres
    const auto file = kit::temp_file(L"a.mp3", audio + id3v1);

    ASSERT_TRUE(edit(file, vumo_tag::id3v2, {{"Year", "2020"}}));

    // The year is at offset 93, after "TAG" and three fields of 30 bytes. Everything else must
    // match byte for byte, which would fail if the title were decoded and written anew.
    EXPECT_THAT(kit::read_file(file), testing::EndsWith(audio + id3v1.replace(93, 4, "2020")));
}

// As other programs write version 3: the date in version 4's frame, a genre by its number, and a comment of their own
// before the plain one, which an ID3v1 tag beside holds.
TEST_F(id3v2, reads_frames_as_other_programs_write_them_and_a_title_edit_leaves_them) {
    // UTF-16 with a byte order mark before the empty description and another before the text, as
    // encoding 1 asks.
    const std::string utf16_comment = "\x01und\xff\xfe\0\0\xff\xfe"s + "p\0l\0a\0i\0n\0"s;
    const std::string frames_of_others = frame("TIT2", "\0old"s, 0, 8) +
                                         frame("TDRC",
                                               "\0"s
                                               "2001",
                                               0, 8) +
                                         frame("TCON",
                                               "\0"s
                                               "13",
                                               0, 8) +
                                         frame("COMM",
                                               "\0eng"s
                                               "iTunes_CDDB_TrackNumber\0"s
                                               "3",
                                               0, 8);
    std::string id3v1 = "TAGold";
    // Offset 97 is where the comment starts, after the four bytes of the year, and 127 is the
    // genre, the last byte.
    id3v1.resize(97, '\0');
    id3v1 += "plain";
    id3v1.resize(127, '\0');
    id3v1 += '\x0d'; // Pop
    for (const std::string& plain_comment : {""s, frame("COMM", utf16_comment, 0, 8)}) {
        SCOPED_TRACE(plain_comment.empty() ? "the comment in ID3v1 alone" : "a plain comment after theirs");
        const auto file = kit::temp_file(L"a.mp3", tag(3, frames_of_others + plain_comment) + audio + id3v1);
        // In the first round no comment is expected, although the ID3v1 tag holds one.
        field_map shown{{"TITLE", "old"}, {"YEAR", "2001"}, {"GENRE", "Pop"}};
        if (!plain_comment.empty())
            shown["COMMENT"] = "plain";
        EXPECT_EQ(read(file), shown);

        ASSERT_TRUE(edit(file, vumo_tag::id3v2, {{"Title", "new"}}));
        EXPECT_THAT(kit::read_file(file), testing::EndsWith(audio + id3v1.replace(3, 3, "new")));
        // The edit leaves the date in TDRC and the genre as a bare 13, though a tag written anew
        // would hold neither in that form.
        EXPECT_EQ(frames(file), "3\nCOMM 0 iTunes_CDDB_TrackNumber=3\n" +
                                    std::string(plain_comment.empty() ? "" : "COMM 1 =plain\n") +
                                    "TCON 0 =13\nTDRC 0 =2001\nTIT2 0 =new");

        // A new year leaves no other date for readers to show.
        ASSERT_TRUE(edit(file, vumo_tag::id3v2, {{"Year", "2020-05-06"}}));
        EXPECT_THAT(frames(file), testing::AllOf(HasSubstr("TYER 0 =2020"), HasSubstr("TDAT 0 =0605\n"),
                                                 testing::Not(HasSubstr("TDRC"))));
        EXPECT_EQ(read(file)["YEAR"], "2020-05-06");
    }
}

} // namespace
