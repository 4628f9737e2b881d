/*
 * Edits the tags of audio files through track_tag, and judges the result by mutagen and FFmpeg's
 * tools as well as by reading it back. A table of writable formats feeds the parameterised tests:
 * their fixture makes a file and tags it through Python, then a test writes fields and compares
 * what the different readers find. Where the audio has to survive an edit, its checksum and
 * samples are taken before the write and compared after it. Later tests cover tags at the start of
 * a file, formats whose tags can only be read, and WAV files built by hand, whose rows have to
 * agree with ffprobe or with playback.
 */
#include "common/core/text.h"
#include "tests/kit/files.h"
#include "tests/kit/judges.h"
#include "tests/kit/libraries.h"
#include "tests/plugins/input/formats/track_reader.h"

#include <windows.h>
#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;
using testing::Pair;

// The keys are the names under which `reader` gives the fields, so the checks see what another
// program would find and not what the tag code believes it wrote.
struct writable_format {
    const wchar_t* extension;
    const char* tagger;  // Python that gives `file` the title "old" and fields that are not ours
    const char* reader;  // Python that opens the tag
    kit::fields foreign; // as the reader shows them
    const char* title_key;
    const char* date_key;
    const char* track_key;
    const char* track_total_key; // where the format keeps the number of tracks apart, else null
    // Python that gives `file` fields as other programs write them, which a save of the title alone leaves alone
    const char* other_programs;
};

// The extension alone names the test, so it may stand only once in the table.
void PrintTo(const writable_format& format, std::ostream* out) {
    *out << to_utf8(format.extension);
}

// The 70000 bytes of picture are there to be missed: a save that dropped them would leave a file
// too small for the size check. `file` is set by the lines that the fixture puts before each
// script.
const char* const id3_tagger =
    "from mutagen.id3 import ID3, TIT2, TPE2, APIC; t = ID3(); t.add(TIT2(text='old')); t.add(TPE2(text='many'))\n"
    "t.add(APIC(data=b'x' * 70000)); t.save(file, v2_version=3)";
const char* const ape_tagger =
    "from mutagen.apev2 import APEv2, APEValue, BINARY; t = APEv2(); t['Title'] = 'old'; t['Album Artist'] = 'many'\n"
    "t['Cover Art (Front)'] = APEValue(b'x' * 70000, BINARY); t.save(file)";

// Numbers for genres, comments that programs keep for themselves beside the plain one, a date and a set.
const char* const id3_as_others_write_it =
    "from mutagen.id3 import ID3, TIT2, TCON, TRCK, COMM, TDRC, TXXX; t = ID3(); t.add(TIT2(text='old')); "
    "t.add(TCON(text='13')); t.add(TRCK(text='3/12'))\n"
    "t.add(COMM(lang='eng', desc='iTunes_CDDB_TrackNumber', text='3')); t.add(COMM(lang='eng', text='plain'))\n"
    "t.add(TDRC(text='2001-02-03')); t.add(TXXX(desc='MOOD', text='calm')); t.save(file, v2_version=3, v1=2)";
// Holds "calm" like its counterparts for the other formats, which the test looks for to know that
// the script has worked.
const char* const ape_as_others_write_it =
    "t = mutagen.apev2.APEv2(); t['Title'] = 'old'; t['Genre'] = 'Pop'; t['Track'] = '3/12'; t['Year'] = '2001'\n"
    "t['Comment'] = 'plain'; t['Mood'] = 'calm'; t.save(file)";

// Scripts that begin with an empty tag object build the tag from nothing; those that begin with
// mutagen.File change the one that the file has. Only Ogg keeps the number of tracks in a field of
// its own, so only its row names a total key.
const writable_format writable_formats[] = {
    {L"mp3",
     id3_tagger,
     "mutagen.id3.ID3(file)",
     {{"TPE2", "many"}},
     "TIT2",
     "TDRC",
     "TRCK",
     nullptr,
     id3_as_others_write_it},
    // A raw AAC file that has an ID3v2 tag keeps it.
    {L"aac",
     id3_tagger,
     "mutagen.id3.ID3(file)",
     {{"TPE2", "many"}},
     "TIT2",
     "TDRC",
     "TRCK",
     nullptr,
     id3_as_others_write_it},
    {L"mpc",
     ape_tagger,
     "mutagen.apev2.APEv2(file)",
     {{"Album Artist", "many"}},
     "Title",
     "Year",
     "Track",
     nullptr,
     ape_as_others_write_it},
    {L"tta",
     ape_tagger,
     "mutagen.apev2.APEv2(file)",
     {{"Album Artist", "many"}},
     "Title",
     "Year",
     "Track",
     nullptr,
     ape_as_others_write_it},
    {L"ogg",
     "t = mutagen.File(file); t['TITLE'] = 'old'; t['ALBUMARTIST'] = 'many'; t['COVERART'] = 'x' * 70000; t.save()",
     "mutagen.File(file)",
     {{"ALBUMARTIST", "many"}},
     "TITLE",
     "DATE",
     "TRACKNUMBER",
     "TRACKTOTAL",
     "t = mutagen.File(file); t['TITLE'] = 'old'; t['TRACKNUMBER'] = '3'; t['TRACKTOTAL'] = '12'\n"
     "t['DATE'] = '2001-02-03'; t['GENRE'] = '13'; t['DESCRIPTION'] = 'plain'; t['MOOD'] = 'calm'; t.save()"},
    {L"wma",
     "t = mutagen.File(file); t['Title'] = 'old'; t['WM/AlbumArtist'] = 'many'; t['WM/Picture'] = [b'x' * 70000]; "
     "t.save()",
     "mutagen.File(file)",
     {{"WM/AlbumArtist", "many"}},
     "Title",
     "WM/Year",
     "WM/TrackNumber",
     nullptr,
     "t = mutagen.File(file); t['Title'] = 'old'; t['WM/TrackNumber'] = '3'; t['WM/Year'] = '2001'\n"
     "t['WM/Genre'] = '13'; t['Description'] = 'plain'; t['WM/Mood'] = 'calm'; t.save()"},
};

// Gives each test a freshly tagged file. Members are initialised in the order of their
// declaration, so `extension` has to stay above `file`, which is made from it.
class each_writable_format : public testing::TestWithParam<writable_format> {
protected:
    // The body runs after all members are initialised, those declared further down included, so
    // `file` exists by the time the script tags it.
    each_writable_format() { mutagen(GetParam().tagger); }

    // Runs a script with the modules imported and `file` set to the path under test, and returns
    // what it prints.
    std::string mutagen(const std::string& script) const {
        return kit::python("import mutagen, mutagen.id3, mutagen.apev2\nfile = sys.argv[1]\n" + script, {file});
    }
    // Reads one field by the format's own name. For MP3 and "TIT2" the script becomes value =
    // mutagen.id3.ID3(file)['TIT2'], then print(value[0]). The values of all these readers can be
    // indexed, and the first item is the text. A missing key raises an error in Python.
    std::string stored(const std::string& key) const {
        return mutagen("value = " + std::string(GetParam().reader) + "['" + key + "']\nprint(value[0])");
    }

    kit::loaded_libraries libraries;
    const std::wstring extension = GetParam().extension;
    // Musepack has a fixture of its own, as FFmpeg can decode it but not encode it. The Korean
    // name makes every test here pass a path beyond ASCII.
    const std::wstring file = kit::fixtures::named(
        L"노래." + extension, extension == L"mpc" ? kit::fixtures::mpc() : kit::fixtures::encoded(extension));
};

TEST_P(each_writable_format, editing_keeps_the_audio_and_foreign_fields) {
    // Two fingerprints of the audio from before the edit: the samples show that our reader still
    // finds and decodes the stream, the checksum that the encoded packets themselves are
    // unchanged.
    const kit::sound audio = track_reader(file).read();
    const std::string packets = kit::ffmpeg::audio_checksum(file);
    // Picked to strain the writer: the note lies outside the Basic Multilingual Plane, so it is
    // two units in UTF-16 and four bytes in UTF-8, and the lyrics are 5000 characters long.
    const std::map<std::wstring, std::wstring> values = {{L"TITLE", L"새 제목 🎵"},
                                                         {L"ARTIST", L"Artist"},
                                                         {L"YEAR", L"1999"},
                                                         {L"TRACK", L"7"},
                                                         {L"LYRICS", std::wstring(5000, L'a')},
                                                         {L"replaygain_track_gain", L"-6.20 dB"}};
    {
        // The inner scope ends this object before other programs open the file.
        track_tag before(file);
        // The name is in lower case here and in capitals where it is written: fields are found
        // whatever the case.
        EXPECT_EQ(before[L"title"], L"old");
        // A field that the tag lacks reads as empty text and is no error.
        EXPECT_EQ(before[L"ALBUM"], L"");
        ASSERT_TRUE(before.write(values));
    }

    EXPECT_EQ(stored(GetParam().title_key), "새 제목 🎵");
    for (const auto& [key, value] : GetParam().foreign)
        EXPECT_EQ(stored(key), value);
    // The cover alone has 70000 bytes, so a file that still holds it has to be larger than that.
    EXPECT_GT(kit::read_file(file).size(), 70'000u) << "the cover is gone";
    EXPECT_EQ(kit::ffmpeg::audio_checksum(file), packets);
    EXPECT_EQ(track_reader(file).read(), audio);

    // A new object reads the fields from the file again, so nothing that `before` remembers can
    // pass for a saved value.
    track_tag after(file);
    for (const auto& [name, value] : values)
        EXPECT_EQ(after[name.c_str()], value);
    EXPECT_EQ(after.row(L"replaygain_track_gain"), L"-6.20 dB");
    // The row holds the gain as a number taken from the text: "-6.20 dB" becomes -6.2.
    EXPECT_EQ(tracks_of(file).at(0).track_gain, -6.2);

    // Writing empty text clears the field, which then reads like one that was never there.
    ASSERT_TRUE(after.write({{L"YEAR", L""}}));
    EXPECT_EQ(track_tag(file)[L"YEAR"], L"");
}

TEST_P(each_writable_format, a_failed_write_is_reported_and_leaves_the_file) {
    const std::string bytes = kit::read_file(file);
    // Windows refuses to open a read-only file for writing, which makes the save fail.
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY);

    EXPECT_FALSE(track_tag(file).write({{L"TITLE", L"new"}}));
    // Compared inside EXPECT_TRUE, since EXPECT_EQ would print both files in full on a mismatch.
    EXPECT_TRUE(kit::read_file(file) == bytes);
}

// A day and a track of a set, as they are often typed, each in the format's own field for them.
TEST_P(each_writable_format, a_day_and_a_track_of_a_set_read_back_elsewhere_as_typed) {
    ASSERT_TRUE(track_tag(file).write({{L"YEAR", L"2024-05-06"}, {L"TRACK", L"7/12"}}));

    EXPECT_EQ(stored(GetParam().date_key), "2024-05-06");
    // With a total key, "7/12" has to be split into "7" and "12"; with null, the one track field
    // keeps the text whole. Read back through track_tag, both give "7/12" again.
    if (const char* total_key = GetParam().track_total_key) {
        EXPECT_EQ(stored(GetParam().track_key), "7");
        EXPECT_EQ(stored(total_key), "12");
    } else {
        EXPECT_EQ(stored(GetParam().track_key), "7/12");
    }
    EXPECT_EQ(track_tag(file)[L"YEAR"], L"2024-05-06");
    EXPECT_EQ(track_tag(file)[L"TRACK"], L"7/12");
}

// mutagen judges every field that the format holds, under its own names, before and after, and an ID3v1 tag beside
// them byte for byte.
TEST_P(each_writable_format, a_save_of_the_title_leaves_what_other_programs_wrote) {
    mutagen(GetParam().other_programs);
    // Prints every field but the title in sorted order, so that two states can be compared as
    // text. Keys are compared in lower case because mutagen lists Vorbis comments that way, as
    // 'title' for "TITLE". An ID3v1 tag is the last 128 bytes of a file: 3 of "TAG", then 30 of
    // title, so what follows byte 33 is all that a new title may not touch.
    const auto without_title = [&] {
        return mutagen("t = " + std::string(GetParam().reader) + "\ntitle = '" + GetParam().title_key + "'\n" + R"(
for key, value in sorted((k, str(v)) for k, v in t.items() if k.lower() != title.lower()):
    print(key, value)
tail = open(file, 'rb').read()[-128:]
if tail.startswith(b'TAG'):
    print('ID3v1', tail[33:]))");
    };
    const std::string before = without_title();
    // Without this, a script that stored nothing would pass, as two empty listings are equal.
    ASSERT_THAT(before, testing::HasSubstr("calm"));

    ASSERT_TRUE(track_tag(file).write({{L"TITLE", L"새 제목"}}));

    EXPECT_EQ(stored(GetParam().title_key), "새 제목");
    EXPECT_EQ(without_title(), before);
    // Where the total stands apart, the track field is followed through three states: "3" and "12"
    // read as "3/12", "4/10" is split over both fields, and "5" has to take the old total away, or
    // the track would read as "5/10".
    if (const char* total_key = GetParam().track_total_key) {
        EXPECT_EQ(track_tag(file)[L"TRACK"], L"3/12");
        ASSERT_TRUE(track_tag(file).write({{L"TRACK", L"4/10"}}));
        EXPECT_EQ(stored(GetParam().track_key) + " " + stored(total_key), "4 10");
        ASSERT_TRUE(track_tag(file).write({{L"TRACK", L"5"}}));
        // Lists every key with TRACK in it, so a total left behind under any such name shows up.
        EXPECT_EQ(mutagen("print(sorted(k for k in mutagen.File(file).keys() if 'TRACK' in k.upper()))"),
                  "['tracknumber']");
    }
}

// The prefix is empty, so a test is named by its own name and the extension alone.
INSTANTIATE_TEST_SUITE_P(, each_writable_format, testing::ValuesIn(writable_formats),
                         testing::PrintToStringParamName());

// Other taggers give any file an ID3v2 tag at its start, which is where its fields are then read from; the tags at the
// end that hold them too follow the edit.
TEST(tags_at_the_start, of_every_format_that_can_have_one_are_edited_in_place) {
    kit::loaded_libraries libraries;
    // Each `tagger` goes on from a script that has built the ID3 tag `t` but not saved it. With
    // v1=2 mutagen also creates an ID3v1 tag where there is none. The APEv2 layout adds a
    // composer, which the ID3 tag does not have, to show whether the tag at the end is edited or
    // replaced.
    const struct {
        const char* name;
        const char* tagger;
    } layouts[] = {
        {"ID3v2", "t.save(file)"},
        {"ID3v2 and ID3v1", "t.save(file, v1=2)"},
        {"ID3v2 and APEv2",
         "t.save(file); a = mutagen.apev2.APEv2(); a['Title'] = 'old'; a['Composer'] = 'c'; a.save(file)"},
    };
    for (const wchar_t* extension : {L"tta", L"mpc", L"aac", L"mp3"}) {
        for (const auto& [name, tagger] : layouts) {
            SCOPED_TRACE(to_utf8(extension) + " with " + name);
            // `extension` is a plain pointer, so one side is made a std::wstring for the
            // comparison to look at the text and not at the addresses.
            const std::wstring file = kit::fixtures::named(
                L"노래." + std::wstring(extension),
                extension == std::wstring(L"mpc") ? kit::fixtures::mpc() : kit::fixtures::encoded(extension));
            auto mutagen = [&](const std::string& script) {
                return kit::python("import mutagen.id3, mutagen.apev2\nfile = sys.argv[1]\n" + script, {file});
            };
            mutagen(
                "t = mutagen.id3.ID3(); t.add(mutagen.id3.TIT2(text='old')); t.add(mutagen.id3.TPE2(text='many'))\n" +
                std::string(tagger));
            // The title has to be found before the edit, or the save would not be tested on a tag
            // that was read.
            ASSERT_EQ(track_tag(file)[L"TITLE"], L"old");
            const std::string packets = kit::ffmpeg::audio_checksum(file);
            const kit::sound audio = track_reader(file).read();

            // Goes on to the next layout where an ASSERT would end the whole test, so one failed
            // save does not hide the results of the others.
            if (!track_tag(file).write({{L"TITLE", L"새 제목"}, {L"YEAR", L"2024-05-06"}})) {
                ADD_FAILURE() << "not saved";
                continue;
            }

            // TPE2 was not part of the edit and has to come through it, beside the new title and
            // the full date.
            EXPECT_EQ(mutagen("t = mutagen.id3.ID3(file); print(t['TIT2'], t['TPE2'], t['TDRC'])"),
                      "새 제목 many 2024-05-06");
            // The year of an ID3v1 tag has room for four characters, so "2024-05-06" is cut to
            // "2024".
            if (std::string_view(name).ends_with("ID3v1")) {
                EXPECT_EQ(mutagen("print(mutagen.id3.ParseID3v1(open(file, 'rb').read()[-128:])['TDRC'])"), "2024");
            }
            // The title follows the edit in the second tag too, while the composer, known to that
            // tag alone, stays.
            if (std::string_view(name).ends_with("APEv2")) {
                EXPECT_EQ(mutagen("a = mutagen.apev2.APEv2(file); print(a['Title'], a['Composer'])"), "새 제목 c");
            }
            EXPECT_EQ(kit::ffmpeg::audio_checksum(file), packets);
            EXPECT_EQ(track_reader(file).read(), audio);
            EXPECT_EQ(track_tag(file)[L"TITLE"], L"새 제목");
            EXPECT_EQ(track_tag(file)[L"YEAR"], L"2024-05-06");
        }
    }
}

// mutagen takes a file with ID3 in front for MP3, and then fails to find its frames.
TEST(raw_aac_tags, are_written_where_other_readers_look_for_them) {
    kit::loaded_libraries libraries;
    const std::wstring file = kit::fixtures::named(L"노래.aac", kit::fixtures::encoded(L"aac"));
    const std::string packets = kit::ffmpeg::audio_checksum(file);
    const kit::sound audio = track_reader(file).read();

    ASSERT_TRUE(track_tag(file).write({{L"TITLE", L"새 제목"}, {L"ARTIST", L"가수"}}));

    // The match is exact: an additional field under any other name would fail it. ffprobe then has
    // to find the same title, so two independent readers agree on the place.
    EXPECT_THAT(kit::mutagen::fields(file),
                testing::UnorderedElementsAre(testing::Pair("Title", "새 제목"), testing::Pair("Artist", "가수")));
    EXPECT_EQ(kit::ffmpeg::probe(file, "format_tags=title"), "새 제목");
    EXPECT_EQ(kit::ffmpeg::audio_checksum(file), packets);
    EXPECT_EQ(track_reader(file).read(), audio);
    EXPECT_EQ(track_tag(file)[L"TITLE"], L"새 제목");
}

// "WM/Track" counts from 0, "WM/TrackNumber" from 1: a number typed into a file without either reads the same
// elsewhere, and one that has the first keeps it.
TEST(wma_track_numbers, read_back_elsewhere_as_typed) {
    kit::loaded_libraries libraries;
    const std::wstring fresh = kit::fixtures::named(L"새.wma", kit::fixtures::encoded(L"wma"));
    // Gets only the older field, with the value 6, so that the save has to choose between changing
    // it and adding the other.
    const std::wstring counted_from_0 = kit::fixtures::named(L"옛.wma", kit::fixtures::encoded(L"wma"));
    kit::python("import mutagen\nfrom mutagen.asf import ASFDWordAttribute\nt = mutagen.File(sys.argv[1])\n"
                "t['WM/Track'] = [ASFDWordAttribute(6)]\nt.save()",
                {counted_from_0});
    // "WM/Track" is also the beginning of "WM/TrackNumber", so the filter keeps both, and a match
    // on a single pair proves that the other field is absent.
    auto track_attributes = [](const std::wstring& file) {
        kit::fields found = kit::mutagen::fields(file);
        std::erase_if(found, [](const auto& field) { return !field.first.starts_with("WM/Track"); });
        return found;
    };

    ASSERT_TRUE(track_tag(fresh).write({{L"TRACK", L"7"}}));
    EXPECT_THAT(track_attributes(fresh), ElementsAre(Pair("WM/TrackNumber", "7")));
    EXPECT_EQ(kit::ffmpeg::probe(fresh, "format_tags=track"), "7");
    EXPECT_EQ(track_tag(fresh)[L"TRACK"], L"7");

    // The number is shown as stored, without adding 1, and typed numbers go in the same way: 8 is
    // stored as 8.
    EXPECT_EQ(track_tag(counted_from_0)[L"TRACK"], L"6");
    ASSERT_TRUE(track_tag(counted_from_0).write({{L"TRACK", L"8"}}));
    EXPECT_THAT(track_attributes(counted_from_0), ElementsAre(Pair("WM/Track", "8")));
    EXPECT_EQ(track_tag(counted_from_0)[L"TRACK"], L"8");
}

TEST(read_only_tags, are_read_and_say_that_they_cannot_be_written) {
    kit::loaded_libraries libraries;
    for (const wchar_t* extension : {L"flac", L"oga", L"m4a", L"wav"}) {
        // An album artist is set but no album, to see that the one is not shown as the other.
        track_tag read(kit::fixtures::encoded(extension, kit::fixtures::default_sound(),
                                              {"-metadata", "title=제목", "-metadata", "date=1999", "-metadata",
                                               "track=7", "-metadata", "album_artist=x"}));
        ASSERT_TRUE(read.fields) << extension;
        // Four fields are checked as one text: the title, "1999", "7" and an empty album join to
        // the title followed by "19997".
        EXPECT_EQ(read[L"TITLE"] + read[L"YEAR"] + read[L"TRACK"] + read[L"ALBUM"], L"제목19997") << extension;
        // A format without a writer has to answer false here and not pretend success.
        EXPECT_FALSE(read.write({{L"TITLE", L"new"}}));
    }
}

// The row of a WAV file is read from the start of its data, and still finds DTS frames stored as its PCM.
TEST(read_only_tags, a_wav_file_that_holds_dts_is_described_by_its_frames) {
    kit::loaded_libraries libraries;
    // FFmpeg counts its DTS encoder as experimental and runs it only with -strict -2.
    const std::wstring dts = kit::fixtures::encoded(L"dts", kit::noise(10, 1, 44100, 6), {"-strict", -2});
    const std::wstring wav = kit::temp_path(L"dts.wav");
    // The header describes plain 16-bit stereo: 2 channels of 2 bytes make 4 a frame, and 44100
    // frames make 176400 bytes a second. The 36 in the RIFF size is what stands before the data: 4
    // for "WAVE", 24 for the "fmt " chunk and 8 for the header of the data chunk.
    kit::python(R"(
import struct
frames = open(sys.argv[1], 'rb').read()
header = b'RIFF' + struct.pack('<I', 36 + len(frames)) + b'WAVEfmt ' + struct.pack('<IHHIIHH', 16, 1, 2, 44100, 176400, 4, 16)
open(sys.argv[2], 'wb').write(header + b'data' + struct.pack('<I', len(frames)) + frames))",
                {dts, wav});
    // Makes sure that FFmpeg recognises the frames at all, before the row is asked to agree with
    // it.
    ASSERT_EQ(kit::ffmpeg::probe(wav, "stream=codec_name"), "dts");

    const std::vector<list_info> tracks = tracks_of(wav);
    ASSERT_EQ(tracks.size(), 1u);
    // The header says 2 channels and the frames were made from six, so a row that trusted the
    // header would show the wrong number.
    EXPECT_EQ(tracks[0].channels, std::stoi(kit::ffmpeg::probe(wav, "stream=channels")));
    EXPECT_NEAR(tracks[0].length, std::stod(kit::ffmpeg::probe(wav, "format=duration")), 0.1);
}

// WAV files of plain PCM are described from their chunks, and those of other shapes by libavformat: each as ffprobe
// reads it, its rate, channels, length, bit rate and fields.
TEST(read_only_tags, wav_files_of_each_shape_are_described_as_ffprobe_reads_them) {
    kit::loaded_libraries libraries;
    // Python that returns the chunks of the "fmt " chunk's body, those before the audio and those after it.
    const struct {
        // Also becomes the name of the file, so it may hold only characters that Windows allows
        // there.
        const char* name;
        // Three Python expressions with commas between them, which the script unpacks into form,
        // before and after. All three have to be present, hence the empty b'' where a shape has
        // nothing on one side.
        const char* chunks;
    } shapes[] = {
        {"8-bit mono", "fmt(1, 1, 22050, 8), info(b'INAM', b'eight'), b''"},
        {"24-bit, the fields after the audio", "fmt(1, 2, 48000, 24), b'', info(b'INAM', b'late', b'IART', b'x')"},
        {"six channels of float, extensible",
         "extensible(3, 6, 44100, 32), info(b'INAM', b'float', b'ICRD', b'1999'), b''"},
        {"an odd text whose padding is not zero", "fmt(1, 2, 44100, 16), info(b'INAM', b'odd', pad=b'!'), b''"},
        {"two track numbers, the later counts", "fmt(1, 2, 44100, 16), info(b'IPRT', b'3', b'ITRK', b'4'), b''"},
        {"junk, fact and an empty field", "fmt(1, 2, 44100, 16), chunk(b'JUNK', bytes(27)) + chunk(b'fact', bytes(4)) "
                                          "+ info(b'INAM', b'kept', b'INAM', b''), b''"},
        {"a broadcast extension", "fmt(1, 2, 44100, 16), chunk(b'bext', b'from bext'.ljust(602, b'\\0')), b''"},
        {"an ID3 chunk", "fmt(1, 2, 44100, 16), b'', chunk(b'id3 ', id3(b'TIT2', b'\\x03tagged'))"},
    };
    for (const auto& [name, chunks] : shapes) {
        SCOPED_TRACE(name);
        const std::wstring wav = kit::temp_path(from_utf8(name) + L".wav");
        // RIFF chunks start at even offsets, so an odd body gets a byte of padding that its size
        // leaves out: the 27 bytes of JUNK take up 28. The ID3 size is written 7 bits to a byte.
        // The data lasts about a third of a second: 16-bit stereo at 44100 has 176400 bytes a
        // second, 176400 // 256 // 3 is 229, and 229 blocks of 256 bytes are 58624, or 0.33
        // seconds.
        kit::python(std::string(R"(
import struct
def chunk(name, body):
    return name + struct.pack('<I', len(body)) + body + b'\0' * (len(body) % 2)
def fmt(tag, channels, rate, bits):
    align = channels * bits // 8
    return struct.pack('<HHIIHH', tag, channels, rate, rate * align, align, bits)
def extensible(tag, channels, rate, bits):
    guid = struct.pack('<I', tag) + bytes.fromhex('000010008000' '00aa00389b71')
    return fmt(0xFFFE, channels, rate, bits) + struct.pack('<HHI', 22, bits, 0x3F) + guid
def info(*fields, pad=b'\0'):
    body = b'INFO'
    for key, value in zip(fields[::2], fields[1::2]):
        body += key + struct.pack('<I', len(value)) + value + pad * (len(value) % 2)
    return chunk(b'LIST', body)
def id3(frame, text):
    body = frame + struct.pack('>I', len(text)) + b'\0\0' + text
    return b'ID3\3\0\0' + bytes((len(body) >> 21 & 127, len(body) >> 14 & 127, len(body) >> 7 & 127, len(body) & 127)) + body
form, before, after = )") +
                        chunks + R"(
channels, rate, align = struct.unpack('<HI4xH', form[2:14])
data = bytes(range(256)) * (rate * align // 256 // 3)
body = b'WAVE' + chunk(b'fmt ', form) + before + chunk(b'data', data) + after
open(sys.argv[1], 'wb').write(b'RIFF' + struct.pack('<I', len(body)) + body))",
                    {wav});
        const list_info row = tracks_of(wav).at(0);
        const track_tag tag(wav);
        ASSERT_TRUE(tag.fields);

        EXPECT_EQ(row.samplerate, std::stoi(kit::ffmpeg::probe(wav, "stream=sample_rate")));
        EXPECT_EQ(row.channels, std::stoi(kit::ffmpeg::probe(wav, "stream=channels")));
        // ffprobe prints durations with six decimals, so the tolerance is no more than its
        // rounding.
        EXPECT_NEAR(row.length, std::stod(kit::ffmpeg::probe(wav, "format=duration")), 1e-6);
        // The row counts in whole kilobits: 1411200 bits a second give 1411.
        EXPECT_EQ(row.bitrate, std::stoi(kit::ffmpeg::probe(wav, "stream=bit_rate")) / 1000);
        // All five fields are compared for every shape, so one that a shape lacks must not turn up
        // in the tag either.
        for (const auto& [field, probed] : {std::pair{L"TITLE", "title"},
                                            {L"ARTIST", "artist"},
                                            {L"YEAR", "date"},
                                            {L"TRACK", "track"},
                                            {L"COMMENT", "comment"}}) {
            EXPECT_EQ(to_utf8(tag[field]), kit::ffmpeg::probe(wav, std::string("format_tags=") + probed)) << probed;
        }
    }
}

// Playing a WAV file, libavformat searches the first 32 packets of its PCM for DTS frames, and plays those that it
// finds there. The row tells what it plays, whether the frames begin within that search or beyond it.
TEST(read_only_tags, a_wav_file_is_described_as_it_plays_wherever_its_dts_frames_begin) {
    kit::loaded_libraries libraries;
    const std::wstring dts = kit::fixtures::encoded(L"dts", kit::noise(10, 1, 44100, 6), {"-strict", -2});
    // At 176400 bytes a second the frames begin after 0.37 seconds in the first case and after
    // 1.49 in the second.
    const struct {
        int pcm_bytes;
        const char* played;
    } cases[] = {{64 << 10, "dts"}, {256 << 10, "pcm_s16le"}};
    for (const auto& [pcm_bytes, played] : cases) {
        SCOPED_TRACE(pcm_bytes);
        const std::wstring wav = kit::temp_path(L"dts after " + std::to_wstring(pcm_bytes) + L".wav");
        // The seed is fixed, so the PCM is the same in every run and the outcome does not hang on
        // chance.
        kit::python(R"(
import random, struct
pcm = random.Random(7).randbytes(int(sys.argv[3]))
data = pcm + open(sys.argv[1], 'rb').read()
header = b'RIFF' + struct.pack('<I', 36 + len(data)) + b'WAVEfmt ' + struct.pack('<IHHIIHH', 16, 1, 2, 44100, 176400, 4, 16)
open(sys.argv[2], 'wb').write(header + b'data' + struct.pack('<I', len(data)) + data))",
                    {dts, wav, pcm_bytes});
        // Proves that each length falls on its intended side of the search, on which the rest of
        // the case depends.
        ASSERT_EQ(kit::ffmpeg::probe(wav, "stream=codec_name"), played);

        const list_info row = tracks_of(wav).at(0);
        const track_reader track(wav);
        ASSERT_TRUE(track.decoder);
        // Compared with what the opened track reports and not with constants, so in both cases the
        // row has to follow the player, be it the frames or the PCM around them.
        EXPECT_EQ(row.channels, track.format().channels);
        EXPECT_EQ(row.samplerate, track.format().samplerate);
        EXPECT_NEAR(row.length, track.format().duration, 0.01);
    }
}

// A WAV file and its cue sheet are described once in a row; the same name written again anew, even at the same size.
TEST(read_only_tags, a_wav_file_written_again_under_its_name_is_described_anew) {
    kit::loaded_libraries libraries;
    const std::wstring path = kit::temp_path(L"again.wav");
    // FALSE lets CopyFileW replace the file that is already there. A failed ASSERT leaves only
    // this lambda, not the test.
    auto write = [&](int channels, int rate, const char* title) {
        const std::wstring made = kit::fixtures::encoded(L"wav", kit::noise(1, 1, rate, channels),
                                                         {"-metadata", std::string("title=") + title});
        ASSERT_TRUE(CopyFileW(made.c_str(), path.c_str(), FALSE));
    };
    // Both versions have the same size by design: 2 channels at 22050 and 1 at 44100 are both
    // 44100 samples for a second, and both titles have five letters.
    write(2, 22050, "first");
    const std::size_t size = kit::read_file(path).size();
    // The first version has to be described before it is replaced, or there would be no earlier
    // description to return by mistake.
    ASSERT_EQ(tracks_of(path).at(0).title, L"first");
    write(1, 44100, "other");
    // Equal sizes are the point of the test: otherwise a change of size alone could give the new
    // file away.
    ASSERT_EQ(kit::read_file(path).size(), size);
    // A description remembered by path and size alone would still say "first", with 2 channels at
    // 22050.
    const list_info second = tracks_of(path).at(0);
    EXPECT_EQ(second.title, L"other");
    EXPECT_EQ(second.channels, 1);
    EXPECT_EQ(second.samplerate, 44100);
}

} // namespace
