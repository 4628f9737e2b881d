/*
 * Checks the splitting itself, without a window. core::add_file reads a cue sheet into rows,
 * plan_split turns the checked rows into jobs, and run_split writes the files and returns what was
 * written, what was cut short and what failed. MP3 output is compared with its source packet by
 * packet through hashes, which shows that packets are copied unchanged and where each cut falls;
 * Ogg Vorbis output is compared after decoding. The options given to run_split are the folder, the
 * name format and whether the tags are copied.
 */
#include "common/core/text.h"
#include "tests/kit/files.h"
#include "tests/kit/judges.h"
#include "tests/kit/libraries.h"
#include "tests/kit/tools.h"
#include "tests/track/support.h"
#include "track/track_splitting.h"

#include "common/core/core.h"

#include <gmock/gmock.h>

#include <cmath>

namespace {

using strings = std::vector<std::string>;

class splitting : public testing::Test {
protected:
    // There can be fewer rows than tracks in the sheet: one that would start after the audio has
    // ended is left out.
    std::vector<list_info> rows_of(const std::wstring& sheet) {
        std::vector<list_info> rows;
        core::add_file(sheet.c_str(), rows);
        return rows;
    }

    kit::loaded_libraries libraries{kit::stage::initialised};
};

// Tracks at 1 s, 3 s and 4.5 s of a 6 s file; the first has a title that names a folder above.
const char* sheet_text = "\xEF\xBB\xBFPERFORMER \"가수\"\r\n"
                         "FILE \"album.mp3\" WAVE\r\n"
                         "  TRACK 01 AUDIO\r\n    TITLE \"..\\..\\탈출\"\r\n    INDEX 01 00:01:00\r\n"
                         "  TRACK 02 AUDIO\r\n    INDEX 01 00:03:00\r\n"
                         "  TRACK 03 AUDIO\r\n    INDEX 01 00:04:37\r\n";

TEST_F(splitting, cuts_each_track_at_its_own_index_and_the_last_to_the_real_end) {
    auto audio = kit::fixtures::named(L"앨범\\album.mp3", kit::fixtures::mp3(kit::noise(6)));
    auto sheet = kit::temp_file(L"앨범\\album.cue", sheet_text);
    auto source = packet_hashes(audio);
    const auto frames = double(source.size());
    const double duration = frames * 1152 / 44100;
    // Gives the index of the first packet of a track that starts at this time. The time is rounded
    // to the nearest packet, and the 1 passes over the first packet of the source, which goes into
    // no track. At 1 s: 44100 / 1152 = 38.28, rounded 38, so packet 39; at 3 s: 114.84, rounded
    // 115, so packet 116.
    auto boundary = [&](double seconds) { return std::size_t(std::floor(seconds / duration * frames + 0.5)) + 1; };

    auto rows = rows_of(sheet);
    ASSERT_EQ(rows.size(), 3u);
    const bool checked[] = {true, true, true};
    auto jobs = plan_split(rows, checked);
    ASSERT_EQ(jobs.size(), 3u);
    auto folder = kit::temp_folder(L"나온 곡");
    auto written = run_split(jobs, {folder, L"%title%", true}, [](std::size_t, const std::wstring&) {}).written;
    ASSERT_EQ(written.size(), 3u);

    // The last part of a cue index counts 75ths of a second, so 00:04:37 is 4.493 s.
    const double starts[] = {1, 3, 4 + 37 / 75.0};
    for (std::size_t track = 0; track < 3; ++track) {
        std::size_t first = boundary(starts[track]), end = track < 2 ? boundary(starts[track + 1]) : source.size();
        // The packet at end is not part of the track but the first of the next one, so neighbours
        // neither share a packet nor lose one between them.
        EXPECT_EQ(packet_hashes(written[track]), strings(source.begin() + long(first), source.begin() + long(end)))
            << track;
    }
    // The folders in the first title must not lead out of the target folder, so just its last part
    // is left. Tracks without a title take the name of the source and their number.
    EXPECT_THAT(kit::names_in(folder), testing::ElementsAre(L"album 02.mp3", L"album 03.mp3", L"탈출.mp3"));
}

// The last track of an Ogg Vorbis sheet runs to the end of its stream, as it does on MP3: the decoded tracks join to
// the source from the first index on.
TEST_F(splitting, cuts_the_last_track_of_an_ogg_vorbis_file_to_its_end) {
    auto audio = kit::fixtures::named(L"앨범\\album.ogg", kit::fixtures::ogg({}, kit::noise(6)));
    std::string text = sheet_text;
    text.replace(text.find("album.mp3"), 9, "album.ogg");
    auto rows = rows_of(kit::temp_file(L"앨범\\album.cue", text));
    const bool checked[] = {true, true, true};
    auto folder = kit::temp_folder(L"나온 곡");
    auto written =
        run_split(plan_split(rows, checked), {folder, L"%title%", true}, [](std::size_t, const std::wstring&) {
        }).written;
    ASSERT_EQ(written.size(), 3u);
    // By the reference decoder, which drops what the granule positions tell it to.
    auto decode = [](const std::wstring& file) {
        auto wav = kit::unique_temp_path(L"wav");
        kit::output_of({"oggdec", "--quiet", "--output", wav, file});
        return kit::ffmpeg::decode(wav);
    };
    const kit::sound source = decode(audio);
    kit::sound joined;
    for (const std::wstring& track : written)
        joined = joined + decode(track);
    // The first index is at 1 s, so the second before it belongs to no track. The sounds are
    // compared whole: a sample lost or doubled where two tracks meet would make them differ.
    EXPECT_EQ(joined, source.between(1, 6));
}

// An Ogg Vorbis file cut off after about 3.5 of its 6 s: the second track (3 s to 4.5 s) is written as far as the audio
// goes and named as short. The sheet's reader leaves out the third, which would start after the audio.
TEST_F(splitting, names_the_tracks_of_a_cut_ogg_vorbis_file_that_its_audio_does_not_reach) {
    const std::string whole = kit::read_file(kit::fixtures::ogg({}, kit::noise(6)));
    auto audio = kit::temp_file(L"앨범\\album.ogg", whole.substr(0, whole.size() * 6 / 10));
    const double audio_end = kit::ffmpeg::decode(audio).seconds();
    // The audio has to end inside the second track, which runs from 3 s to 4.493 s. Were it
    // shorter, that track would have no sound; were it longer, nothing would be cut short.
    ASSERT_GT(audio_end, 3.2);
    ASSERT_LT(audio_end, 4.2);
    std::string text = sheet_text;
    text.replace(text.find("album.mp3"), 9, "album.ogg");
    auto rows = rows_of(kit::temp_file(L"앨범\\album.cue", text));
    const bool checked[] = {true, true, true};
    auto outcome = run_split(plan_split(rows, checked), {kit::temp_folder(L"나온 곡"), L"%title%", true},
                             [](std::size_t, const std::wstring&) {});

    ASSERT_EQ(outcome.written.size(), 2u);
    EXPECT_NEAR(kit::ffmpeg::decode(outcome.written[0]).seconds(), 2, 0.05);
    EXPECT_NEAR(kit::ffmpeg::decode(outcome.written[1]).seconds(), audio_end - 3, 0.1);
    ASSERT_EQ(outcome.cut_short.size(), 1u);
    // The end of the track, 4.493 s, appears rounded to a tenth. The tenths of the second time are
    // left open, as they depend on the encoder.
    EXPECT_THAT(outcome.cut_short[0], testing::StartsWith(L"트랙 2: album 02.ogg (0:04.5 중 0:03."));
    // A track cut short is still written, so it must not be counted as a failure as well.
    EXPECT_EQ(outcome.failures, std::vector<std::wstring>{});
}

TEST_F(splitting, never_writes_over_a_file_and_keeps_the_source) {
    auto audio = kit::fixtures::named(L"곡\\album.mp3", kit::fixtures::mp3(kit::noise(6)));
    auto sheet = kit::temp_file(L"곡\\album.cue", sheet_text);
    const std::string before = kit::read_file(audio);
    kit::write_file(kit::temp_path(L"곡\\album (2).mp3"), "mine");

    auto rows = rows_of(sheet);
    const bool checked[] = {true, false, true};
    // The fixed format gives both tracks the same name, and the target is the folder of the
    // source. With album.mp3 and album (2).mp3 taken, the first job has to go to (3) and the
    // second to (4).
    auto written = run_split(plan_split(rows, checked), {kit::temp_folder(L"곡"), L"album", false},
                             [](std::size_t, const std::wstring&) {})
                       .written;

    EXPECT_EQ(written.size(), 2u);
    EXPECT_TRUE(kit::read_file(audio) == before);
    EXPECT_EQ(kit::read_file(kit::temp_path(L"곡\\album (2).mp3")), "mine");
    EXPECT_THAT(kit::names_in(kit::temp_folder(L"곡")),
                testing::ElementsAre(L"album (2).mp3", L"album (3).mp3", L"album (4).mp3", L"album.cue", L"album.mp3"));
}

TEST_F(splitting, starts_the_first_track_of_each_file_at_its_own_index) {
    // Different seeds give the two files different sound, so a packet hash tells which file it
    // came from.
    auto first = kit::fixtures::named(L"둘\\a.mp3", kit::fixtures::mp3(kit::noise(4, 1)));
    auto second = kit::fixtures::named(L"둘\\b.mp3", kit::fixtures::mp3(kit::noise(4, 2)));
    auto sheet = kit::temp_file(L"둘\\ab.cue", "FILE \"a.mp3\" WAVE\r\n  TRACK 01 AUDIO\r\n    INDEX 01 00:00:00\r\n"
                                               "FILE \"b.mp3\" WAVE\r\n  TRACK 02 AUDIO\r\n    INDEX 01 00:00:00\r\n"
                                               "  TRACK 03 AUDIO\r\n    INDEX 01 00:02:00\r\n");
    auto rows = rows_of(sheet);
    const bool checked[] = {true, true, true};
    auto written =
        run_split(plan_split(rows, checked), {kit::temp_folder(L"나온"), L"%track%", false}, [](auto, auto&) {
        }).written;
    ASSERT_EQ(written.size(), 3u);
    auto a = packet_hashes(first), b = packet_hashes(second);
    // Track 1 takes the whole of the first file except its first packet. Track 2 must start at the
    // front of the second file, since index times begin again at 0 with each FILE line.
    EXPECT_EQ(packet_hashes(written[0]), strings(a.begin() + 1, a.end()));
    EXPECT_EQ(packet_hashes(written[1]).front(), b[1]);
    EXPECT_EQ(packet_hashes(written[2]).back(), b.back());
}

TEST_F(splitting, copies_the_tags_of_the_track_or_empties_them) {
    kit::fixtures::named(L"태그\\album.mp3", kit::fixtures::mp3(kit::noise(6)));
    auto sheet = kit::temp_file(L"태그\\album.cue", sheet_text);
    auto rows = rows_of(sheet);
    const bool checked[] = {true, false, false};
    auto jobs = plan_split(rows, checked);
    auto copied = run_split(jobs, {kit::temp_folder(L"복사"), L"%title%", true}, [](auto, auto&) {}).written;
    auto emptied = run_split(jobs, {kit::temp_folder(L"비움"), L"%title%", false}, [](auto, auto&) {}).written;
    // One row is checked, so a run writes at most one file. A sum of 2 means that both runs did,
    // and element 0 exists in both lists below.
    ASSERT_EQ(copied.size() + emptied.size(), 2u);

    auto fields = kit::mutagen::fields(copied[0]);
    // In ID3, TPE1 is the artist, TIT2 the title and TRCK the track number. The artist comes from
    // the PERFORMER line of the whole sheet, and the title keeps the dots and slashes that the
    // file name has to drop.
    EXPECT_THAT(fields,
                testing::IsSupersetOf(
                    {std::pair<std::string, std::string>{"TPE1", "가수"}, {"TIT2", "..\\..\\탈출"}, {"TRCK", "1"}}));
    // A field may stay in the file as long as its value is empty; a file with no fields passes
    // too.
    for (auto [name, value] : kit::mutagen::fields(emptied[0]))
        EXPECT_EQ(value, "") << name;
}

} // namespace
