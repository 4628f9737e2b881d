/*
 * Converts short generated sounds to TTA through `convert_run` and compares what ffmpeg decodes
 * with samples worked out in the test. `tta_settings` turns sounds into jobs, a test changes the
 * mode, gains or names, and the helper `run` executes the conversion and hands back the failed
 * jobs. TTA is lossless, so where no gain is applied the decoded sound can be compared sample for
 * sample. The conversion tests keep `loaded_libraries` alive around their settings and their run;
 * the scaling test needs neither and calls the worker directly.
 */
#include "common/core/config_section.h"
#include "common/core/core.h"
#include "tests/kit/audio.h"
#include "tests/kit/files.h"
#include "tests/kit/fixtures.h"
#include "tests/kit/judges.h"
#include "tests/kit/libraries.h"
#include "tools/convert/convert_dsp_chain.h"
#include "tools/convert/convert_run.h"
#include "tools/convert/convert_worker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <thread>

namespace {

// Cancels from inside the callback, so the stop comes at a known job and not after a delay. With
// `run` null or `cancel_at` left at SIZE_MAX the conversion goes on to its end.
class cancelling_progress final : public convert_progress {
public:
    void on_job(std::size_t index, const std::wstring&) override {
        if (run && index == cancel_at)
            run->cancel();
    }
    void on_percent(int track, int) override { moved = moved || (track > 0 && track < 100); }
    convert_run* run = nullptr;
    std::size_t cancel_at = SIZE_MAX;
    bool moved = false;
};

// The first sound becomes 1.wav, which ends up as 1.tta where a test leaves `file_format` alone.
// The order of `sounds` is the order of `settings.jobs`, so tests can set gains and albums by
// index.
convert_settings tta_settings(const std::vector<kit::sound>& sounds) {
    convert_settings settings;
    settings.encoder_path = kit::program_path(L"vumo_tta.dll");
    settings.encoder_name = L"TTA Encoder";
    settings.folder = kit::temp_folder(L"out");
    for (int index = 0; const kit::sound& part : sounds)
        core::add_file(kit::fixtures::named(std::to_wstring(++index) + L".wav", kit::fixtures::wav(part)).c_str(),
                       settings.jobs);
    return settings;
}

// Takes the settings by value, so the caller's copy keeps the `folder` that the tests read
// afterwards. An unsuccessful run is recorded as a failure here, yet its failed jobs are still
// returned.
std::vector<std::size_t> run(convert_settings settings) {
    cancelling_progress progress;
    convert_run conversion(std::move(settings), progress);
    EXPECT_TRUE(conversion.execute());
    return conversion.failed_jobs();
}

} // namespace

TEST(replaygain_scaling, rounds_and_clamps_each_sample_format) {
    // The factor is 10^0.3 = 1.9953. So 30000 becomes 59858 and is held at 32767, 1000 becomes
    // 1995.3 and rounds to 1995, and -3 becomes -5.99 and rounds to -6, where cutting off the
    // fraction would give -5.
    const double plus_6_db = std::pow(10.0, 6 * 0.05);
    std::int16_t shorts[] = {30000, -30000, 1000, -3};
    convert_worker::apply_gain(audio_format(2, 44100, 16), reinterpret_cast<char*>(shorts), sizeof shorts, plus_6_db);
    EXPECT_EQ(std::vector<std::int16_t>(std::begin(shorts), std::end(shorts)),
              (std::vector<std::int16_t>{32767, -32768, 1995, -6}));

    float floats[] = {0.75f, -0.75f, 0.25f};
    convert_worker::apply_gain(audio_format(1, 44100, 32, audio_format::ieee_float), reinterpret_cast<char*>(floats),
                               sizeof floats, plus_6_db);
    // 0.75 scales to 1.496, past full scale, so floats are clamped too; 0.25 becomes 0.4988 and
    // stays within range.
    EXPECT_EQ(floats[0], 1.0f);
    EXPECT_EQ(floats[1], -1.0f);
    EXPECT_NEAR(floats[2], 0.25 * plus_6_db, 1e-6);

    unsigned char packed[] = {0x00, 0x00, 0x70, 0x01, 0x00, 0x00}; // 0x700000 and 1
    // A sample is three bytes, lowest first. 0x700000 scaled passes 0x7FFFFF and is stored as FF
    // FF 7F; 1 becomes 1.995 and rounds to 2.
    convert_worker::apply_gain(audio_format(1, 44100, 24), reinterpret_cast<char*>(packed), sizeof packed, plus_6_db);
    EXPECT_EQ(std::vector<int>(std::begin(packed), std::end(packed)), (std::vector<int>{0xFF, 0xFF, 0x7F, 2, 0, 0}));
}

// A track without a gain is left alone; one of 0 dB takes the preamp as any other gain does.
TEST(conversion, applies_the_stored_gain_and_leaves_a_track_without_one_alone) {
    kit::loaded_libraries libraries;
    const kit::sound music = kit::tone(440, 1.2, 0.4);
    auto settings = tta_settings({music, music, music});
    settings.replaygain_mode = 1;
    settings.preamp_db = 6.75; // whole decibels: 6
    // A plain 0.0 means that the track has no gain, so a stored gain of 0 dB has to go through
    // `gain_of` to be told apart from it. With the preamp the other two come to -12 + 6 = -6 and 0
    // + 6 = 6.
    settings.jobs[0].track_gain = 0.0;
    settings.jobs[1].track_gain = -12;
    settings.jobs[2].track_gain = list_info::gain_of(0.0);
    ASSERT_TRUE(run(settings).empty());

    EXPECT_EQ(kit::ffmpeg::decode(settings.folder + L"\\1.tta"), music);
    for (auto [name, decibels] : {std::pair{L"2.tta", -6}, {L"3.tta", 6}}) {
        const kit::sound scaled = kit::ffmpeg::decode(settings.folder + L"\\" + name);
        ASSERT_EQ(scaled.samples.size(), music.samples.size());
        const double factor = std::pow(10.0, decibels * 0.05);
        // The tone's 0.4 times 1.995 is about 0.8, so no sample clips. The tolerance is a little
        // over half a 16-bit step, the most that rounding to the nearest step can cost.
        for (std::size_t index = 0; index < music.samples.size(); ++index)
            ASSERT_NEAR(scaled.samples[index], music.samples[index] * factor, 0.6 / 32768) << name << " " << index;
    }
}

TEST(silence_removal, cuts_only_the_silence_at_the_ends_of_album_tracks) {
    kit::loaded_libraries libraries;
    // Loud to its last sample; it begins with two seconds of digital silence.
    const kit::sound first = kit::silence(2) + kit::noise(10, 1);
    // Shorter than two regions, with a pause in its head that is music, and a second of silence at its end; the
    // window that holds the end of the music is kept whole.
    const kit::sound second = kit::noise(1, 2) + kit::silence(1) + kit::noise(5, 3) + kit::silence(1);
    auto settings = tta_settings({first, second});
    settings.mode = convert_mode::album;
    settings.remove_silence = true;
    settings.file_format = L"album";
    ASSERT_TRUE(run(settings).empty());

    // Windows of 100 ms are 4352 frames: 20 of them are silent at the start of the first track.
    const std::size_t window = 4352;
    // Two seconds are 88200 frames or 20.3 windows: 20 whole windows go and 1160 silent frames
    // stay. The second track's music ends at frame 308700, 70.9 windows in, so 71 windows are
    // kept, with 292 silent frames after the music.
    const kit::sound expected = first.slice(20 * window) + second.slice(0, (7 * 44100 / window + 1) * window);
    const kit::sound album = kit::ffmpeg::decode(settings.folder + L"\\album.tta");
    EXPECT_EQ(album.frames(), expected.frames());
    EXPECT_TRUE(album == expected);
}

TEST(conversion, stops_at_cancel_and_writes_no_sheet_for_the_open_album) {
    kit::loaded_libraries libraries;
    const kit::sound part = kit::noise(1.5);
    auto settings = tta_settings({part, part, part});
    settings.mode = convert_mode::album;
    settings.file_format = L"album";
    cancelling_progress progress;
    progress.cancel_at = 1;
    convert_run conversion(settings, progress);
    // The run takes the progress object when it is built, so the pointer back can only be set
    // afterwards, and must be set before `execute`.
    progress.run = &conversion;

    EXPECT_FALSE(conversion.execute());
    EXPECT_EQ(kit::names_in(settings.folder), std::vector<std::wstring>{L"album.tta"});
    // The cancel comes as job 1 is announced, so the third part can't be in the file. How much of
    // the second gets in is left open.
    EXPECT_LE(kit::ffmpeg::decode(settings.folder + L"\\album.tta").frames(), 2 * part.frames());
}

TEST(conversion, keeps_a_file_open_for_each_album_of_a_multi_album_run) {
    kit::loaded_libraries libraries;
    const kit::sound parts[] = {kit::noise(1, 1), kit::noise(1, 2), kit::noise(1, 3)};
    auto settings = tta_settings({parts[0], parts[1], parts[2]});
    settings.mode = convert_mode::multi_album;
    settings.album_pattern = L"%album%";
    settings.file_format = L"%album%";
    // "Alpha" and "alpha" must share one file although "Beta" comes between them, and the first
    // spelling gives the file its name.
    const wchar_t* albums[] = {L"Alpha", L"Beta", L"alpha"};
    for (int index = 0; auto& job : settings.jobs)
        job.album = albums[index++];
    ASSERT_TRUE(run(settings).empty());

    EXPECT_EQ(kit::names_in(settings.folder),
              (std::vector<std::wstring>{L"Alpha.cue", L"Alpha.tta", L"Beta.cue", L"Beta.tta"}));
    EXPECT_EQ(kit::ffmpeg::decode(settings.folder + L"\\Alpha.tta"), parts[0] + parts[2]);
    EXPECT_EQ(kit::ffmpeg::decode(settings.folder + L"\\Beta.tta"), parts[1]);
    const std::string alpha = kit::read_file(settings.folder + L"\\Alpha.cue");
    EXPECT_NE(alpha.find("TITLE \"Alpha\"\r\nFILE \"Alpha.tta\" WAVE\r\n"), std::string::npos) << alpha;
    // The first part lasts one second, so track 2 starts at 00:01:00, counted in minutes, seconds
    // and frames.
    EXPECT_NE(alpha.find("  TRACK 02 AUDIO\r\n    INDEX 01 00:01:00\r\n"), std::string::npos) << alpha;
    EXPECT_EQ(kit::read_file(settings.folder + L"\\Beta.cue").find("TRACK 02"), std::string::npos);
}

TEST(conversion, gives_the_encoder_the_format_that_leaves_the_effects) {
    config_section(L"convert_dsp_manager").write(L"module", L"Rate Halver|No Such Effect");
    kit::loaded_libraries libraries;
    conversion_chain().load(); // this program's own chain, which the run below uses
    const kit::sound music = kit::noise(2);
    auto settings = tta_settings({music});
    ASSERT_TRUE(run(settings).empty());

    const kit::sound halved = kit::ffmpeg::decode(settings.folder + L"\\1.tta");
    EXPECT_EQ(halved.rate, 22050);
    kit::sound expected = music;
    expected.rate = 22050;
    expected.samples.clear();
    // Samples of the two channels alternate, so keeping frames 0, 2 and 4 copies samples 0-1, 4-5
    // and 8-9.
    for (std::size_t frame = 0; frame < music.frames(); frame += 2)
        expected.samples.insert(expected.samples.end(), music.samples.begin() + std::ptrdiff_t(frame * 2),
                                music.samples.begin() + std::ptrdiff_t(frame * 2 + 2));
    EXPECT_TRUE(halved == expected);
    // The name that matches no effect is left out of the chain, and the effect before it still
    // works.
    EXPECT_EQ(conversion_chain().names(), std::vector<std::wstring>{L"Rate Halver"});
    // The chain belongs to the whole program: left loaded, it would halve the rate of later
    // conversions in the same process.
    conversion_chain().clear();
}
