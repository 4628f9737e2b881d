/*
 * Checks what the CD input delivers against the bytes of the fake disc: bit-exact audio, retries,
 * track limits, DTS, seeking and exclusive use of the drive. A test builds a disc image, starts
 * the plug-in with it, lists the tracks and reads one through open_track. The expected bytes come
 * from the same image by sector numbers, so a lost, doubled or shifted byte fails the comparison.
 */
#include "tests/plugins/input/cdda/cd_fixture.h"

#include "common/core/core.h"
#include "tests/kit/audio.h"
#include "tests/kit/files.h"
#include "tests/kit/judges.h"
#include "tests/kit/tools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using fake_cd::sectors_of;

namespace {

fake_cd::drive drive_with(fake_cd::disc image) {
    fake_cd::drive drive;
    drive.inserted = std::move(image);
    return drive;
}

// The sectors of an audio track that sits before another audio track or the lead-out.
std::string audio_of(const fake_cd::disc& image, std::size_t index) {
    // Reads the start of the following entry even for the last track, so tracks must hold a
    // closing entry after it. sectors_of takes an inclusive last sector, hence the - 1.
    return sectors_of(image, image.tracks[index].start, image.tracks[index + 1].start - 1);
}

} // namespace

TEST(cdda_input, reads_every_track_bit_exact_also_when_the_drive_jitters) {
    struct reading {
        const wchar_t* correction;
        int jitter_frames;
    };
    // No jitter with correction off, then on, then 400 frames of jitter with correction on:
    // correction must neither harm a steady drive nor fail on an unsteady one.
    for (const reading& row : {reading{L"0", 0}, reading{L"1", 0}, reading{L"1", 400}}) {
        SCOPED_TRACE(row.jitter_frames);
        kit::temp_path(L"");
        write_cdda_settings({{L"jitter", row.correction}});
        fake_cd::drive drive = drive_with(fake_cd::make_disc({2.0, 1.4, 3.0}));
        drive.jitter_frames = row.jitter_frames;
        started_plugin plugin({drive});
        const fake_cd::disc& image = fake_cd::drives()[0].inserted;

        const auto tracks = list_disc();
        ASSERT_EQ(tracks.size(), 3u);
        for (std::size_t i = 0; i < tracks.size(); ++i) {
            // Closed again at the end of each pass; the next track could not be opened while this
            // one held the drive.
            open_track track(tracks[i].path);
            ASSERT_TRUE(track.decoder) << i;
            format_info format{audio_format()};
            track.decoder->get_format(&format);
            EXPECT_EQ(format, format_info(audio_format(2, 44100, 16)));
            const std::string expected = audio_of(image, i);
            // 44100 frames of two 16-bit channels are 176400 bytes a second, so 352800 bytes must
            // report 2.0 s.
            EXPECT_DOUBLE_EQ(format.duration, double(expected.size()) / 176400);
            EXPECT_TRUE(track.read_all() == expected) << "track " << i + 1;
        }
        if (row.jitter_frames) {
            // With jitter the whole disc must take more than 15 read commands, so a match reached
            // in a few large reads does not pass.
            EXPECT_GT(fake_cd::drives()[0].read_commands, 3 * 5);
        }
    }
}

TEST(cdda_input, retries_a_failed_read_and_reports_a_lasting_one_without_ending_the_track) {
    write_cdda_settings({{L"jitter", L"0"}});
    fake_cd::drive drive = drive_with(fake_cd::make_disc({3.0}));
    drive.failing_reads = 3;
    started_plugin plugin({drive});
    // The plug-in was given a copy of the local drive, so later changes and the read count go
    // through the installed one.
    fake_cd::drive& fake = fake_cd::drives()[0];
    const std::string expected = audio_of(fake.inserted, 0);
    const auto tracks = list_disc();
    ASSERT_EQ(tracks.size(), 1u);

    open_track track(tracks[0].path);
    ASSERT_TRUE(track.decoder);
    // Three failing reads and at least one more must have happened by now, which shows that
    // opening went on after the failures.
    EXPECT_GE(fake.read_commands, 4);
    // Set after the open, so that the failure strikes in the middle of the reading. 150 sectors at
    // 75 a second are 2.0 s, and both the bytes and the position must stay below that.
    fake.bad_sector = 150;
    const std::string before = track.read_all();
    EXPECT_LT(before.size(), std::size_t(150 * fake_cd::sector_bytes));
    EXPECT_LT(track.decoder->get_position(), 2.0);

    fake.bad_sector = -1;
    // Once the sector can be read again, the same input goes on where it stopped; the two parts
    // joined must give the track with no gap and no repeated bytes.
    EXPECT_TRUE(before + track.read_all() == expected);
}

TEST(cdda_input, finds_tracks_by_number_and_ends_the_last_audio_track_before_the_data) {
    write_cdda_settings({});
    // A true flag marks a data track: here the first, so the listing starts with track 2.
    fake_cd::drive mixed = drive_with(fake_cd::make_disc({1.0, 2.0, 1.6}, {true, false, false}));
    fake_cd::drive enhanced = drive_with(fake_cd::make_disc({2.0, 1.0, 1.0}, {false, false, true}, 1, 11400));
    enhanced.letter = L'F';
    started_plugin plugin({mixed, enhanced});

    const auto mixed_tracks = list_disc(L'E');
    ASSERT_EQ(mixed_tracks.size(), 2u);
    EXPECT_EQ(mixed_tracks[0].track, 2);
    EXPECT_EQ(mixed_tracks[0].title, L"Audio Track 02");
    EXPECT_EQ(mixed_tracks[1].length, 2.0); // 1.6 s, to the nearest whole second
    EXPECT_TRUE(open_track(mixed_tracks[0].path).read_all() == audio_of(fake_cd::drives()[0].inserted, 1));

    const fake_cd::disc& image = fake_cd::drives()[1].inserted;
    const auto enhanced_tracks = list_disc(L'F');
    ASSERT_EQ(enhanced_tracks.size(), 2u);
    // The audio does not run up to the data track: 11250 sectors lie between its last sector and
    // the start of the data.
    const std::int32_t last_audio_sector = image.tracks[2].start - 11251;
    // Both end sectors count, hence the + 1. The listed length is in whole seconds, while the
    // audio below is compared sector by sector.
    EXPECT_EQ(enhanced_tracks[1].length, std::round((last_audio_sector - image.tracks[1].start + 1) / 75.0));
    EXPECT_TRUE(open_track(enhanced_tracks[1].path).read_all() ==
                sectors_of(image, image.tracks[1].start, last_audio_sector));
}

TEST(cdda_input, hands_a_dts_track_to_the_dts_input_and_keeps_its_tail) {
    write_cdda_settings({});
    // ffmpeg treats its dca encoder as experimental and refuses it without -strict -2.
    const auto file = kit::fixtures::encoded(L"dts", kit::tone(440, 3.0), {"-c:a", "dca", "-strict", "-2"});
    const std::string frames = kit::read_file(file);
    // Whole seconds that hold the encoded bytes, plus one: 600000 bytes would be 3.4 s, so 4 + 1 =
    // 5 s. The rest is zeroed below, leaving silence after the last DTS frame.
    fake_cd::disc image = fake_cd::make_disc({std::ceil(frames.size() / 176400.0) + 1});
    image.audio.replace(0, frames.size(), frames);
    image.audio.replace(frames.size(), std::string::npos, image.audio.size() - frames.size(), '\0');
    started_plugin plugin({drive_with(image)});

    const auto tracks = list_disc();
    ASSERT_EQ(tracks.size(), 1u);
    open_track track(tracks[0].path);
    ASSERT_TRUE(track.decoder);
    const kit::sound decoded = kit::from_pcm(track.read_all());
    // DTS is lossy, so the reference is ffmpeg's decoding of the same file and not the tone
    // itself, compared by length and by signal-to-noise ratio.
    const kit::sound expected = kit::ffmpeg::decode(file);
    EXPECT_NEAR(double(decoded.frames()), double(expected.frames()), 512);
    EXPECT_GT(kit::aligned_snr(expected, decoded), 40);
}

TEST(cdda_input, tells_its_position_and_after_the_end_seeks_and_reads_on) {
    write_cdda_settings({});
    started_plugin plugin({drive_with(fake_cd::make_disc({2.0}))});
    const std::string expected = audio_of(fake_cd::drives()[0].inserted, 0);
    open_track track(list_disc().at(0).path);
    ASSERT_TRUE(track.decoder);
    EXPECT_EQ(track.decoder->get_position(), 0.0);
    // 88200 of 176400 bytes a second are half a second, which the position must show after the
    // read.
    std::string half(88200, '\0');
    ASSERT_EQ(track.decoder->read(half.data(), int(half.size())), int(half.size()));
    EXPECT_DOUBLE_EQ(track.decoder->get_position(), 0.5);
    EXPECT_TRUE(half + track.read_all() == expected);

    // read_all has just run to the end, so this seek must also bring a finished input back to
    // life. One second in, the rest starts at byte 176400.
    track.decoder->seek(1.0);
    EXPECT_DOUBLE_EQ(track.decoder->get_position(), 1.0);
    EXPECT_TRUE(track.read_all() == expected.substr(176400));
}

TEST(cdda_input, one_track_is_open_at_a_time_and_a_failed_open_holds_nothing) {
    write_cdda_settings({});
    started_plugin plugin({drive_with(fake_cd::make_disc({1.0, 1.0}))});
    const auto tracks = list_disc();
    ASSERT_EQ(tracks.size(), 2u);

    auto first = std::make_unique<open_track>(tracks[0].path);
    ASSERT_TRUE(first->decoder);
    EXPECT_FALSE(open_track(tracks[1].path).decoder); // after ten seconds
    first.reset();
    EXPECT_FALSE(open_track(L"cdda://01|E.cda").decoder);
    EXPECT_FALSE(open_track(L"cdda://09|" + tracks[1].path.substr(10)).decoder);
    // Would fail if one of the refused opens above had kept the drive taken.
    EXPECT_TRUE(open_track(tracks[1].path).decoder);
}
