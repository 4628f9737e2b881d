/*
 * Runs conversions on generated sounds and checks the results with outside programs: ffmpeg and
 * ffprobe, mutagen and cuetools. Most tests build settings with tta_settings, change the encoder,
 * mode or name format where needed, and pass them to convert, which gives back the indices of the
 * failed jobs. Lossless output is compared sample for sample, while WMA is judged by length and
 * signal-to-noise ratio. The last tests need no conversion: they compare cue sheet text, the
 * converter's command line and its format argument directly with what is expected.
 */
#include "common/core/core.h"
#include "common/core/text.h"
#include "tests/kit/files.h"
#include "tests/kit/fixtures.h"
#include "tests/kit/judges.h"
#include "tests/kit/libraries.h"
#include "tools/convert/album_cue_writer.h"
#include "tools/convert/convert_run.h"
#include "tools/convert/external_converter.h"
#include "tools/convert/pcm_arguments.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;

namespace {

class recorded_progress final : public convert_progress {
public:
    void on_job(std::size_t, const std::wstring& name) override { names.push_back(name); }
    // The total is the second argument and is stored in a list of its own, so totals.back() is the
    // last overall percentage reported.
    void on_percent(int track, int total) override { totals.push_back(total), tracks.push_back(track); }
    std::vector<std::wstring> names;
    std::vector<int> tracks, totals;
};

std::wstring tta_library() {
    return kit::program_path(L"vumo_tta.dll");
}

// Builds one set of settings for the TTA encoder; tests of other encoders overwrite both the
// library path and the writer name, since the two must belong together.
convert_settings tta_settings(std::wstring folder, std::vector<std::wstring> sources) {
    convert_settings settings;
    settings.encoder_path = tta_library();
    settings.encoder_name = L"TTA Encoder";
    settings.folder = std::move(folder);
    for (const std::wstring& source : sources)
        if (!core::add_file(source.c_str(), settings.jobs)) {
            // A source that add_file refuses still becomes a job, holding nothing but its path.
            // The run then has something to fail, and the jobs after it keep the index of their
            // place in the list.
            list_info missing;
            missing.path = source;
            settings.jobs.push_back(missing);
        }
    return settings;
}

// Expects execute() to return true even when jobs fail, because a failed job does not stop the
// run; failures show only in the returned indices, which count from 0. The progress object is only
// appended to, so one that serves several calls holds the reports of them all.
std::vector<std::size_t> convert(convert_settings settings, recorded_progress& progress) {
    convert_run run(std::move(settings), progress);
    EXPECT_TRUE(run.execute());
    return run.failed_jobs();
}

} // namespace

TEST(conversion, writes_each_wav_as_tta_bit_for_bit) {
    kit::loaded_libraries libraries;
    const kit::sound first = kit::noise(1.5, 1), second = kit::noise(0.4, 2); // shorter than a second
    const auto folder = kit::temp_folder(L"변환");
    recorded_progress progress;
    const auto failed = convert(tta_settings(folder, {kit::fixtures::named(L"하나.wav", kit::fixtures::wav(first)),
                                                      kit::fixtures::named(L"둘.wav", kit::fixtures::wav(second))}),
                                progress);

    EXPECT_TRUE(failed.empty());
    // The folder listing comes sorted by name, which puts 둘 before 하나, while the progress names
    // further down keep the order of the jobs.
    EXPECT_THAT(kit::names_in(folder), ElementsAre(L"둘.tta", L"하나.tta"));
    EXPECT_EQ(kit::ffmpeg::decode(folder + L"\\하나.tta"), first);
    EXPECT_EQ(kit::ffmpeg::decode(folder + L"\\둘.tta"), second);
    EXPECT_THAT(progress.names, ElementsAre(L"하나.wav", L"둘.wav"));
    EXPECT_EQ(progress.totals.back(), 100);
}

TEST(conversion, copies_all_twelve_tag_fields_once_the_file_is_written) {
    kit::loaded_libraries libraries;
    const auto source = kit::fixtures::named(L"원본.tta", kit::fixtures::encoded(L"tta", kit::noise(1)));
    const kit::fields fields = {{"Artist", "가수"},
                                {"Album", "앨범"},
                                {"Comment", "설명"},
                                {"Genre", "Pop"},
                                {"Lyrics", "가사"},
                                {"Title", "제목"},
                                {"Track", "3"},
                                {"Year", "2001"},
                                {"replaygain_track_gain", "-3.10 dB"},
                                {"replaygain_track_peak", "0.500000"},
                                {"replaygain_album_gain", "-2.00 dB"},
                                {"replaygain_album_peak", "0.700000"}};
    // Names and values are pasted between single quotes without escaping, so none of the fields
    // may contain a quote or a backslash.
    std::string script = "from mutagen.apev2 import APEv2\ntag = APEv2()\n";
    for (const auto& [name, value] : fields)
        script += "tag['" + name + "'] = '" + value + "'\n";
    kit::python(script + "tag.save(sys.argv[1])\n", {source});
    const auto folder = kit::temp_folder(L"out");

    auto settings = tta_settings(folder, {source});
    // The output name is itself made from the source's tag, so a tag that was not read shows up as
    // a missing file before any field is compared.
    settings.file_format = L"%artist% - %title%";
    recorded_progress progress;
    EXPECT_TRUE(convert(std::move(settings), progress).empty());

    const auto written = folder + L"\\가수 - 제목.tta";
    auto found = kit::mutagen::ape_fields(written);
    // Both lists are sorted because the order of the items within the tag is not part of what is
    // checked; a field too many or too few still fails.
    std::ranges::sort(found);
    kit::fields expected = fields;
    std::ranges::sort(expected);
    EXPECT_EQ(found, expected);
}

// What ffprobe shows of a file's tag, by its own names in lower case.
std::map<std::string, std::string> probed_fields(const std::wstring& file) {
    // Stream tags are laid over the container's, so a tag is found whichever of the two ffprobe
    // lists it under. Keys and values are each ended by a NUL, not a line break, since lyrics may
    // contain line breaks of their own.
    const std::string listing = kit::python(R"(
import json, subprocess
found = json.loads(subprocess.run(["ffprobe", "-v", "error", "-show_format", "-show_streams", "-of", "json", sys.argv[1]],
                                  check=True, capture_output=True).stdout)
tags = dict(found["format"].get("tags", {}))
for stream in found["streams"]:
    tags.update(stream.get("tags", {}))
for key, value in tags.items():
    print(key.lower(), value, sep="\0", end="\0")
)",
                                            {file});
    std::map<std::string, std::string> fields;
    // Each turn takes one key and one value. For "title", NUL, "X", NUL: start is 0, middle 5 and
    // end 7, so the value has 7 - 5 - 1 = 1 character and the next key starts at 8. With no NUL
    // left from there, find gives npos and the loop ends. An empty value gives length 0 and is
    // kept.
    for (std::size_t start = 0, middle; (middle = listing.find('\0', start)) != std::string::npos;) {
        const std::size_t end = listing.find('\0', middle + 1);
        fields[listing.substr(start, middle - start)] = listing.substr(middle + 1, end - middle - 1);
        start = end + 1;
    }
    return fields;
}

TEST(conversion, every_written_file_opens_in_ffprobe_with_its_tag) {
    kit::loaded_libraries libraries;
    struct target {
        const wchar_t* library;
        const wchar_t* writer;
    };
    const std::vector<std::string> values = {"새 제목", "가수", "앨범", "가사"}; // title, artist, album, lyrics
    const target targets[] = {
        {L"vumo_enc_mp2.dll", L"MP2 Encoder (Based ffmpeg)"},
        {L"vumo_enc_lame.dll", L"MP3 Encoder (Based LAME)"},
        {L"vumo_enc_aac.dll", L"AAC Encoder (Based ffmpeg)"},
        {L"vumo_enc_wma.dll", L"WMA Encoder (Based ffmpeg)"},
        {L"vumo_tta.dll", L"TTA Encoder"},
    };
    for (const target& row : targets) {
        SCOPED_TRACE(to_utf8(row.writer));
        const auto source = kit::fixtures::named(L"원본.mp3", kit::fixtures::mp3(kit::noise(1)));
        // The texts travel as arguments and not inside the script, so they need no escaping. The
        // tag is saved as ID3v2.3, and USLT carries the language that later shows in the key of
        // the lyrics.
        kit::python("from mutagen.id3 import ID3, TIT2, TPE1, TALB, USLT\n"
                    "title, artist, album, lyrics = sys.argv[2:]\n"
                    "tag = ID3(); tag.add(TIT2(text=title)); tag.add(TPE1(text=artist)); tag.add(TALB(text=album))\n"
                    "tag.add(USLT(lang='kor', text=lyrics))\n"
                    "tag.save(sys.argv[1], v2_version=3)\n",
                    {source, values[0], values[1], values[2], values[3]});
        // Each writer gets a folder of its own, so the check for exactly one file cannot count the
        // output of the writer before it.
        const auto folder = kit::temp_folder(L"out " + std::wstring(row.writer));
        convert_settings settings = tta_settings(folder, {source});
        settings.encoder_path = kit::program_path(row.library);
        settings.encoder_name = row.writer;
        recorded_progress progress;
        ASSERT_TRUE(convert(std::move(settings), progress).empty());
        ASSERT_THAT(kit::names_in(folder), testing::SizeIs(1));
        std::map<std::string, std::string> found = probed_fields(folder + L"\\" + kit::names_in(folder)[0]);
        // Each format names its lyrics in its own way; ID3 adds the language.
        std::erase_if(found, [](const auto& field) {
            return !field.first.starts_with("lyrics") && field.first != "wm/lyrics" && field.first != "title" &&
                   field.first != "artist" && field.first != "author" && field.first != "album";
        });
        std::vector<std::string> shown;
        for (const auto& field : found)
            shown.push_back(field.second);
        // Values are compared without their keys and in any order, but their number must match: a
        // file showing the performer under both artist and author would give five values and fail.
        EXPECT_THAT(shown, testing::UnorderedElementsAreArray(values));
    }
}

// WMA pads the end to whole frames of 2048 sample frames, and needs one more frame to complete the last: the header
// gives the length of the audio within a frame, and a decoder that reads every packet finds all of it in place.
TEST(conversion, wma_files_last_as_long_as_their_source_within_a_frame) {
    kit::loaded_libraries libraries;
    constexpr std::size_t frame = 2048;
    // Two tones, so that a shift by a frame shows.
    kit::sound music = kit::tone(441, 5, 0.3);
    const kit::sound high = kit::tone(3000, 5, 0.2);
    // Both tones last five seconds, so they have the same number of samples and the index stays
    // inside both.
    for (std::size_t index = 0; index < music.samples.size(); ++index)
        music.samples[index] += high.samples[index];
    const auto folder = kit::temp_folder(L"out");
    convert_settings settings = tta_settings(folder, {kit::fixtures::named(L"5초.wav", kit::fixtures::wav(music))});
    settings.encoder_path = kit::program_path(L"vumo_enc_wma.dll");
    settings.encoder_name = L"WMA Encoder (Based ffmpeg)";
    recorded_progress progress;
    ASSERT_TRUE(convert(std::move(settings), progress).empty());
    const std::wstring file = folder + L"\\5초.wma";

    const double frame_seconds = double(frame) / music.rate;
    // Two independent readers are asked for the length, and both must come within one frame of
    // five seconds.
    EXPECT_NEAR(std::stod(kit::ffmpeg::probe(file, "format=duration")), 5.0, frame_seconds);
    EXPECT_NEAR(std::stod(kit::python("import mutagen; print(mutagen.File(sys.argv[1]).info.length)", {file})), 5.0,
                frame_seconds);
    const kit::sound decoded = kit::ffmpeg::decode(file);
    EXPECT_GE(decoded.frames(), music.frames());
    // Padding adds less than one frame and the completing frame adds one more, so the surplus
    // stays under two. At 44100 Hz, five seconds are 220500 sample frames; they fill 108 WMA
    // frames, or 221184, and one more makes 223232, below the limit of 224596.
    EXPECT_LT(decoded.frames(), music.frames() + 2 * frame);
    // In place from the first sample to the last: no frame is heard before the audio, and its end is complete.
    EXPECT_GT(kit::snr(music.between(0, 0.1), decoded.between(0, 0.1)), 15.0);
    // WMA is lossy, so closeness is measured in decibels instead of equality. The windows are
    // short to make a lost frame stand out: at 44100 Hz, 0.1 seconds are 4410 sample frames, and
    // losing 2048 of them would leave a ratio of only about 3 dB.
    EXPECT_GT(kit::snr(music.between(4.9, 5), decoded.between(4.9, 5)), 15.0);
}

TEST(conversion, reports_each_job_that_gives_no_file) {
    kit::loaded_libraries libraries;
    const auto folder = kit::temp_folder(L"out");
    const auto good = kit::fixtures::wav(kit::noise(0.5));
    recorded_progress progress;

    // The bad source comes first, so the result {0} shows both that it is reported and that the
    // good one after it is still converted.
    auto missing_source = tta_settings(folder, {kit::temp_path(L"없음.wav"), good});
    EXPECT_THAT(convert(missing_source, progress), ElementsAre(0u));

    // From here on the source is good and the fault lies in the settings: first a writer name the
    // library does not have, then an output folder that does not exist. Both are reported as a
    // failed job, with execute() still returning true.
    auto unknown_writer = tta_settings(folder, {good});
    unknown_writer.encoder_name = L"No Such Encoder";
    EXPECT_THAT(convert(unknown_writer, progress), ElementsAre(0u));

    auto closed_folder = tta_settings(kit::temp_path(L"없는 폴더"), {good});
    EXPECT_THAT(convert(closed_folder, progress), ElementsAre(0u));
}

// A file that the disk had no room for is removed, never left cut short under its good name, and the failure names
// the disk. Each file is written by a converter program of its own, which finds the room given here.
TEST(conversion, a_full_disk_leaves_no_cut_short_file_and_names_the_disk) {
    kit::loaded_libraries libraries;
    // The lengths matter: the two short sources must fit into the room set below and the long one
    // must not. Noise is used because it hardly compresses, which keeps the file sizes in step
    // with the lengths.
    const std::vector<std::wstring> sources = {
        kit::fixtures::named(L"원본1.wav", kit::fixtures::wav(kit::noise(0.2, 1))),
        kit::fixtures::named(L"원본2.wav", kit::fixtures::wav(kit::noise(3, 2))),
        kit::fixtures::named(L"원본3.wav", kit::fixtures::wav(kit::noise(0.2, 3))),
    };
    // In track mode only the long source fails and its neighbours keep their files. In album mode
    // all three share one output file, so when that fails every job counts as failed and the
    // folder stays empty.
    const struct {
        convert_mode mode;
        std::vector<std::size_t> failed;
        std::vector<std::wstring> left;
    } modes[] = {
        {convert_mode::track, {1}, {L"원본1.tta", L"원본3.tta"}},
        {convert_mode::album, {0, 1, 2}, {}},
    };
    // A child process takes a copy of the environment when it starts, so the variable has to be
    // set before the runs start their converters.
    SetEnvironmentVariableW(L"VUMO_SMALL_DISK_ROOM", L"100000");
    for (const auto& [mode, failed, left] : modes) {
        const auto folder = kit::temp_folder(mode == convert_mode::track ? L"찬 디스크" : L"찬 앨범");
        convert_settings settings = tta_settings(folder, sources);
        settings.encoder_path = kit::program_path(L"test_small_disk.dll");
        settings.mode = mode;
        recorded_progress progress;
        // The run is used directly here because failure_reason() needs it alive, while convert()
        // destroys it on return.
        convert_run run(std::move(settings), progress);
        EXPECT_TRUE(run.execute());
        EXPECT_EQ(run.failed_jobs(), failed);
        for (std::size_t job : failed)
            EXPECT_EQ(run.failure_reason(job), L"디스크 " + kit::volume_of(folder) + L"에 남은 공간이 없습니다");
        EXPECT_EQ(kit::names_in(folder), left);
    }
    // Later tests in this process would pass the limit on to their converters if it stayed set.
    // The loop uses EXPECT for that reason too: a failing ASSERT would return from the test before
    // this line.
    SetEnvironmentVariableW(L"VUMO_SMALL_DISK_ROOM", nullptr);
}

TEST(conversion, writes_no_file_for_a_source_without_audio) {
    kit::loaded_libraries libraries;
    const auto empty = kit::fixtures::named(L"빈.wav", kit::fixtures::wav(kit::silence(0)));
    const auto music = kit::fixtures::named(L"곡.wav", kit::fixtures::wav(kit::noise(0.5)));
    const std::pair<const wchar_t*, const wchar_t*> writers[] = {
        {L"vumo_enc_mp2.dll", L"MP2 Encoder (Based ffmpeg)"}, {L"vumo_enc_ac3.dll", L"AC3 Encoder (Based ffmpeg)"},
        {L"vumo_enc_aac.dll", L"AAC Encoder (Based ffmpeg)"}, {L"vumo_enc_lame.dll", L"MP3 Encoder (Based LAME)"},
        {L"vumo_enc_wma.dll", L"WMA Encoder (Based ffmpeg)"}, {L"vumo_tta.dll", L"TTA Encoder"},
    };
    for (auto [library, writer] : writers) {
        SCOPED_TRACE(to_utf8(writer));
        const auto folder = kit::temp_folder(L"out " + std::wstring(writer));
        // The empty source is a valid WAV with no sample frames. It stands before the music, so
        // index 0 must fail and the one file left must come from the second job.
        convert_settings settings = tta_settings(folder, {empty, music});
        settings.encoder_path = kit::program_path(library);
        settings.encoder_name = writer;
        recorded_progress progress;
        EXPECT_THAT(convert(std::move(settings), progress), ElementsAre(0u));
        ASSERT_THAT(kit::names_in(folder), testing::SizeIs(1));
        EXPECT_TRUE(kit::names_in(folder)[0].starts_with(L"곡."));
    }
}

TEST(conversion, keeps_every_output_name_inside_its_folder) {
    // Separators, quotes, colons and line breaks are dropped, and dots and spaces are trimmed at
    // both ends. The first case thus shrinks from "....Windowswin" to "Windowswin", and ".." to
    // nothing, which falls back to "track". CON is a device name in Windows, so it gets an
    // underscore in front.
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"..\\..\\Windows\\win", L"Windowswin"},
        {L"AC/DC: \"Back\"", L"ACDC Back"},
        {L"..", L"track"},
        {L"줄\r\n바꿈", L"줄바꿈"},
        {L"CON", L"_CON"},
        {L"  . 제목 .", L"제목"},
    };
    for (const auto& [formatted, expected] : cases)
        EXPECT_EQ(output_file_name(formatted), expected) << to_utf8(formatted);
}

TEST(conversion, joins_an_album_into_one_file_with_its_cue_sheet) {
    kit::loaded_libraries libraries;
    const kit::sound parts[] = {kit::noise(1.25, 1), kit::noise(0.5, 2), kit::noise(2, 3)};
    std::vector<std::wstring> sources;
    for (int index = 0; const auto& part : parts)
        sources.push_back(kit::fixtures::named(format_wide(L"%02d.wav", ++index), kit::fixtures::wav(part)));
    const auto folder = kit::temp_folder(L"album");
    auto settings = tta_settings(folder, sources);
    settings.mode = convert_mode::album;
    settings.file_format = L"앨범";
    // A quote would close the title early and a line break would start a FILE command of its own.
    // Quotes become apostrophes, and CR and LF one space each, which with the space already there
    // makes the three spaces in the sheet.
    settings.jobs[1].title = L"둘\" \r\nFILE \"x.wav\" WAVE";
    settings.utf8_cue_sheets = true;
    // A sheet of that name already exists and must survive, so the new one becomes 앨범(1).cue. The
    // audio name is still free, which is why the FILE line says 앨범.tta without a number.
    kit::write_file(folder + L"\\앨범.cue", "kept");
    recorded_progress progress;
    EXPECT_TRUE(convert(std::move(settings), progress).empty());

    EXPECT_EQ(kit::ffmpeg::decode(folder + L"\\앨범.tta"), parts[0] + parts[1] + parts[2]);
    EXPECT_EQ(kit::read_file(folder + L"\\앨범.cue"), "kept");
    const std::string sheet = kit::read_file(folder + L"\\앨범(1).cue");
    // Cue times are minutes, seconds and frames of 1/75 second, rounded down. Track 2 starts at
    // 1.25 s, where 0.25 x 75 = 18.75 gives 18; track 3 starts at 1.75 s, where 56.25 gives 56.
    // The starts are added up before rounding: rounding each length first would give 18 + 37 = 55.
    EXPECT_EQ(sheet, "\xEF\xBB\xBF"
                     "FILE \"앨범.tta\" WAVE\r\n"
                     "  TRACK 01 AUDIO\r\n"
                     "    INDEX 01 00:00:00\r\n"
                     "  TRACK 02 AUDIO\r\n"
                     "    TITLE \"둘'   FILE 'x.wav' WAVE\"\r\n"
                     "    INDEX 01 00:01:18\r\n"
                     "  TRACK 03 AUDIO\r\n"
                     "    INDEX 01 00:01:56\r\n");
    const kit::cuetools::reading read = kit::cuetools::read(folder + L"\\앨범(1).cue");
    EXPECT_EQ(read.tracks, (std::vector<std::string>{"1||", "2|둘'   FILE 'x.wav' WAVE|", "3||"}));
    // Breakpoints lie between tracks, so three tracks give two of them.
    EXPECT_EQ(read.breakpoints, (std::vector<std::string>{"0:01.18", "0:01.56"}));
}

TEST(album_cue_sheet, says_shared_values_once_and_the_others_per_track) {
    list_info tracks[3];
    // The genres differ only in case, which counts as shared, and the first spelling is the one
    // written. The artist differs in the third track alone, yet that moves PERFORMER into all
    // three tracks.
    const wchar_t* genres[] = {L"Rock", L"rock", L"ROCK"};
    for (int index = 0; auto& track : tracks) {
        track.artist = index == 2 ? L"B" : L"A";
        track.album = L"Best";
        track.genre = genres[index];
        track.title = format_wide(L"T%d", index + 1);
        ++index;
    }
    // The second track starts at 200.5 s, or 03:20 and 37 frames, and the third at 300.75 s, or
    // 05:00 and 56 frames. The last track's length is left unset because no start depends on it.
    tracks[0].length = 200.5;
    tracks[1].length = 100.25;
    const list_info* pointers[] = {&tracks[0], &tracks[1], &tracks[2]};
    EXPECT_EQ(album_cue_text(L"D:\\Out\\Best Of.mp2", pointers, false),
              "REM GENRE Rock\r\n"
              "TITLE \"Best\"\r\n"
              "FILE \"Best Of.mp2\" WAVE\r\n"
              "  TRACK 01 AUDIO\r\n    TITLE \"T1\"\r\n    PERFORMER \"A\"\r\n    INDEX 01 00:00:00\r\n"
              "  TRACK 02 AUDIO\r\n    TITLE \"T2\"\r\n    PERFORMER \"A\"\r\n    INDEX 01 03:20:37\r\n"
              "  TRACK 03 AUDIO\r\n    TITLE \"T3\"\r\n    PERFORMER \"B\"\r\n    INDEX 01 05:00:56\r\n");

    // An MP3 goes under its own type; cuetools reads the sheet as it stands.
    const std::string mp3_sheet = album_cue_text(L"D:\\Out\\Best Of.mp3", pointers, false);
    EXPECT_THAT(mp3_sheet, testing::HasSubstr("FILE \"Best Of.mp3\" MP3\r\n"));
    const kit::cuetools::reading read = kit::cuetools::read(kit::temp_file(L"Best Of.cue", mp3_sheet));
    EXPECT_EQ(read.title, "Best");
    EXPECT_EQ(read.tracks, (std::vector<std::string>{"1|T1|A", "2|T2|A", "3|T3|B"}));
    EXPECT_EQ(read.breakpoints, (std::vector<std::string>{"3:20.37", "5:00.56"}));
}

// What the code page cannot hold would come out as "?", and a sheet whose FILE names no file plays nothing: such a
// sheet is written in UTF-8 with the mark, while one that the code page holds stays in it.
TEST(album_cue_sheet, is_written_in_utf8_where_the_code_page_cannot_hold_a_text) {
    list_info tracks[2];
    tracks[0].title = L"첫 곡";
    tracks[1].title = L"둘째";
    const list_info* pointers[] = {&tracks[0], &tracks[1]};
    // With the UTF-8 setting off, this expects plain code page bytes without a mark, so it holds
    // only where the system's ANSI code page contains Hangul. Empty fields get no line, and with
    // no lengths set both tracks start at zero.
    EXPECT_EQ(album_cue_text(L"D:\\Out\\앨범.tta", pointers, false),
              to_ansi(L"FILE \"앨범.tta\" WAVE\r\n  TRACK 01 AUDIO\r\n    TITLE \"첫 곡\"\r\n    INDEX 01 00:00:00\r\n"
                      L"  TRACK 02 AUDIO\r\n    TITLE \"둘째\"\r\n    INDEX 01 00:00:00\r\n"));

    const std::wstring sheet = L"FILE \"01 Ünï 🎵.tta\" WAVE\r\n  TRACK 01 AUDIO\r\n    TITLE \"첫 곡\"\r\n"
                               L"    INDEX 01 00:00:00\r\n  TRACK 02 AUDIO\r\n    TITLE \"둘째\"\r\n"
                               L"    INDEX 01 00:00:00\r\n";
    // The file name alone forces UTF-8, and then the whole sheet changes over, Korean titles
    // included: one sheet never mixes two encodings.
    EXPECT_EQ(album_cue_text(L"D:\\Out\\01 Ünï 🎵.tta", pointers, false), "\xEF\xBB\xBF" + to_utf8(sheet));
    // Captures by reference, so it reads the tracks as they are at the time of the call. The
    // results are raw bytes in the encoding of the sheet, hence to_ansi in one expectation below
    // and plain UTF-8 in the other.
    const auto tracks_read = [&](const std::wstring& audio) {
        return kit::cuetools::read(kit::temp_file(L"album.cue", album_cue_text(audio, pointers, false))).tracks;
    };
    EXPECT_EQ(tracks_read(L"D:\\Out\\앨범.tta"), (std::vector<std::string>{to_ansi(L"1|첫 곡|"), to_ansi(L"2|둘째|")}));
    EXPECT_EQ(tracks_read(L"D:\\Out\\01 Ünï 🎵.tta"), (std::vector<std::string>{"1|첫 곡|", "2|둘째|"}));
    // File name and titles all fit the code page here, so the performer of a single track must be
    // enough to change the encoding.
    tracks[1].artist = L"Ünï";
    EXPECT_TRUE(album_cue_text(L"D:\\Out\\앨범.tta", pointers, false).starts_with("\xEF\xBB\xBF"))
        << "a performer outside the code page";
}

TEST(converter_program, is_started_by_its_full_path_with_every_argument_quoted) {
    // Folder and name are joined within one pair of quotes. A folder quoted alone would end in a
    // backslash before the closing quote, which Windows argument parsing takes as an escaped
    // quote. The format comes last and needs no quotes, as it has no spaces.
    EXPECT_EQ(external_converter::command_line(L"C:\\P Q\\vumo_convert.exe", L"C:\\P Q\\vumo_enc_acm.dll",
                                               L"ACM MP3 Encoder", L"D:\\Out\\", L"Song", audio_format()),
              L"\"C:\\P Q\\vumo_convert.exe\" \"C:\\P Q\\vumo_enc_acm.dll\" \"ACM MP3 Encoder\" \"D:\\Out\\Song\" "
              L"2,44100,16,1,0");
    // The five numbers are channels, sample rate, bits, format tag (1 for PCM, 3 for float) and
    // channel mask; 63 sets six speaker bits for six channels. The refused ones are, in order:
    // float with 16 bits, a number too few, one too many, no channels, a negative rate and 12
    // bits.
    const std::pair<std::wstring, std::optional<audio_format>> formats[] = {
        {L"6,48000,32,3,63", audio_format(6, 48000, 32, audio_format::ieee_float, 63)},
        {L"1,8000,24,1,0", audio_format(1, 8000, 24)},
        {L"2,44100,16,3,0", std::nullopt},
        {L"2,44100,16,1", std::nullopt},
        {L"2,44100,16,1,0,0", std::nullopt},
        {L"0,44100,16,1,0", std::nullopt},
        {L"2,-44100,16,1,0", std::nullopt},
        {L"2,44100,12,1,0", std::nullopt},
    };
    for (const auto& [text, expected] : formats)
        EXPECT_EQ(parse_pcm_arguments(text), expected) << to_utf8(text);
}
