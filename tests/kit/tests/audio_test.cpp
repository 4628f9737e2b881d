/*
 * Checks the kit's sound tools against sounds whose contents are known beforehand. Some go through
 * files, sox or ffmpeg and come back to be compared exactly or within a tolerance; others are cut,
 * delayed or faded in memory. Two tests use the real sound output, where the recorder starts
 * before the playing and stops only after it has ended. write_in_blocks keeps that output's queue
 * short, so that a pause of the writer is heard as a gap.
 */
#include "tests/kit/files.h"
#include "tests/kit/judges.h"
#include "tests/kit/recorder.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <mmsystem.h>

#include <array>

namespace {

// Plays `played` through waveOut in blocks of 20 ms, a tenth of a second of them queued, as a player's writer does;
// after `held_after` seconds of it the writer waits `held_for` seconds before it writes on.
void write_in_blocks(const kit::sound& played, double held_after = 0, double held_for = 0) {
    WAVEFORMATEX format{.wFormatTag = WAVE_FORMAT_PCM,
                        .nChannels = 2,
                        .nSamplesPerSec = 44100,
                        .nAvgBytesPerSec = 44100 * 4,
                        .nBlockAlign = 4,
                        .wBitsPerSample = 16};
    HWAVEOUT out = nullptr;
    ASSERT_EQ(waveOutOpen(&out, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    constexpr size_t block_frames = 882;
    std::array<std::string, 5> blocks;
    std::array<WAVEHDR, 5> headers{};
    for (size_t at = 0, index = 0; at < played.frames(); at += block_frames, ++index) {
        // With `held_after` 1 the pause comes before block 50, as 50 * 882 / 44100 = 1; clearing
        // `held_for` keeps it to one pause.
        if (held_for > 0 && at / 44100.0 >= held_after) {
            Sleep(DWORD(held_for * 1000));
            held_for = 0;
        }
        WAVEHDR& header = headers[index % headers.size()];
        // A block still queued is prepared but not done, and waiting for it paces the writer. On
        // the first round the flags are zero, so nothing waits.
        while (header.dwFlags & WHDR_PREPARED && !(header.dwFlags & WHDR_DONE))
            Sleep(2);
        waveOutUnprepareHeader(out, &header, sizeof header);
        std::string& block = blocks[index % blocks.size()];
        block = kit::to_pcm(played.slice(at, block_frames));
        // Filling the string may move its bytes, so the header is made anew, which also clears the
        // flags of the last round.
        header = {.lpData = block.data(), .dwBufferLength = DWORD(block.size())};
        waveOutPrepareHeader(out, &header, sizeof header);
        waveOutWrite(out, &header, sizeof header);
    }
    // Closing fails while blocks are queued, and their bytes go when the function returns, so the
    // rest is played out first.
    for (WAVEHDR& header : headers) {
        while (header.dwFlags & WHDR_PREPARED && !(header.dwFlags & WHDR_DONE))
            Sleep(2);
        waveOutUnprepareHeader(out, &header, sizeof header);
    }
    waveOutClose(out);
}

} // namespace

TEST(kit_audio, played_sound_reaches_the_recorder_bit_for_bit) {
    auto played = kit::noise(0.5);
    auto file = kit::fixtures::wav(kit::silence(0.2) + played + kit::silence(0.2));
    kit::recorder recorder;

    // SND_SYNC returns only once the playing is over, so the recorder is not stopped early;
    // SND_NODEFAULT keeps a system sound from standing in for the file.
    ASSERT_TRUE(PlaySoundW(file.c_str(), nullptr, SND_FILENAME | SND_SYNC | SND_NODEFAULT));

    EXPECT_EQ(kit::trim_silence(recorder.stop()), played);
}

TEST(kit_audio, measures_agree_with_what_sox_made) {
    auto file = kit::temp_path(L"tones.wav");
    kit::output_of({"sox", "-n", "-r", 48000, "-b", 24, file, "synth", 1, "sine", 441.3, "sine", 5000, "vol", 0.25});

    auto made = kit::ffmpeg::decode(file);

    ASSERT_EQ(made.frames(), 48000u);
    EXPECT_NEAR(kit::dominant_frequency(made), 441.3, 0.05);
    EXPECT_NEAR(kit::amplitude_at(made.channel(1), 5000), 0.25, 0.001);
    EXPECT_LT(kit::decibels(kit::amplitude_at(made.channel(1), 441.3)), -120);
    // The RMS of a sine is its amplitude over the root of two: 0.25 / 1.414 = 0.1768, or -15.05
    // dB.
    EXPECT_NEAR(kit::decibels(kit::rms(made)), -15.05, 0.02);
    EXPECT_EQ(kit::from_pcm(kit::output_of({"sox", file, "-t", "raw", "-"}), 24, 48000), made);
}

TEST(kit_audio, comparing_finds_a_delay_and_a_difference) {
    auto source = kit::noise(1), late = kit::silence(0.01) + source, quiet = late;
    for (double& sample : quiet.samples)
        sample *= 0.99;

    EXPECT_EQ(kit::find(late, source), 441u);
    EXPECT_FALSE(kit::find(quiet, source));
    EXPECT_LT(kit::snr(source, quiet), 0);
    // Once aligned, the two differ by a hundredth of the sound, and 20 * log10(100) is 40 dB.
    EXPECT_NEAR(kit::aligned_snr(source, quiet), 40, 0.01);
    EXPECT_LT(kit::aligned_snr(source, kit::sound{}), 0);
}

TEST(kit_audio, tones_are_heard_in_the_order_played) {
    const std::vector<double> steps = {300, 500};
    const kit::sound once = kit::silence(0.2) + kit::tone(300, 0.3) + kit::tone(500, 0.2);
    // An entry stands for a tenth of a second, so 0.3 s of 300 Hz gives three; the silence gives
    // none.
    EXPECT_EQ(kit::tones_heard(once, steps), (std::vector<double>{300, 300, 300, 500, 500}));
    EXPECT_EQ(kit::tones_heard(once + kit::silence(0.1) + kit::tone(300, 0.1), steps),
              (std::vector<double>{300, 300, 300, 500, 500, 300}));
    EXPECT_EQ(kit::flaws_in_rising_tones(once, steps), "");
    EXPECT_EQ(kit::flaws_in_rising_tones(once + kit::tone(300, 0.2), steps),
              "started again; the last tone is not heard");
    EXPECT_EQ(kit::flaws_in_rising_tones(kit::tone(300, 0.1) + kit::silence(0.05) + kit::tone(500, 0.1), steps),
              "a gap of 50 ms");
}

TEST(kit_audio, hearing_places_a_track_and_finds_its_unchanged_frames) {
    const kit::sound track = kit::noise(1);
    kit::sound faded = track;
    for (size_t sample = 30'000 * 2; sample < faded.samples.size(); ++sample)
        faded.samples[sample] *= 0.5;

    // `at` is where the track's frame 0 falls in the recording, negative if the recording begins
    // later in the track. `first` and `end` count the track's own frames, `end` being one past the
    // last unchanged one.
    struct row {
        kit::sound recording;
        std::ptrdiff_t at;
        size_t first, end;
    };
    // The third recording begins with the track's frame 1000, so frame 0 would lie at -1000, and
    // its 20'000 frames end at 21'000.
    for (const row& expected :
         {row{kit::silence(0.1) + track + kit::silence(0.1), 4410, 0, 44100},
          row{kit::silence(0.1) + faded, 4410, 0, 30'000}, row{track.slice(1000, 20'000), -1000, 1000, 21'000},
          row{kit::noise(0.5, 2) + track.slice(0, 43'000) + kit::noise(0.5, 3), 22050, 0, 43'000}}) {
        const std::optional<kit::hearing> heard = kit::hear(expected.recording, track);
        ASSERT_TRUE(heard);
        EXPECT_EQ(heard->at, expected.at);
        EXPECT_EQ(heard->first, expected.first);
        EXPECT_EQ(heard->end, expected.end);
        EXPECT_EQ(heard->is_whole(), expected.end - expected.first == 44100);
    }
    EXPECT_FALSE(kit::hear(kit::noise(1, 2), track));
}

TEST(kit_audio, fixtures_hold_their_sound_and_tags) {
    const kit::fields comments{{"TITLE", "새 제목"}, {"ARTIST", "a"}, {"ARTIST", "b"}};
    auto ogg = kit::fixtures::named(L"앨범\\노래.ogg", kit::fixtures::ogg(comments));
    auto tta = kit::fixtures::encoded(L"tta", kit::noise(0.2), {"-metadata", "Title=제목"});
    auto mp3 = kit::fixtures::encoded(L"mp3", kit::noise(0.2), {"-metadata", "title=제목"});

    EXPECT_EQ(kit::mutagen::fields(ogg), comments);
    EXPECT_EQ(kit::mutagen::ape_fields(tta), (kit::fields{{"Title", "제목"}}));
    EXPECT_EQ(kit::mutagen::fields(mp3).at(0), (std::pair<std::string, std::string>("TIT2", "제목")));
    // TTA is lossless and kit::noise repeats itself for equal arguments, so the comparison can be
    // exact.
    EXPECT_EQ(kit::ffmpeg::decode(tta), kit::noise(0.2));
    EXPECT_EQ(kit::ffmpeg::probe(kit::fixtures::mp3(), "stream=bit_rate"), "128000");
    EXPECT_NEAR(kit::dominant_frequency(kit::ffmpeg::decode(kit::fixtures::mpc())), 440, 1);
    EXPECT_NE(kit::ffmpeg::audio_checksum(ogg), kit::ffmpeg::audio_checksum(tta));
    EXPECT_EQ(kit::output_of({"unzip", "-p", kit::fixtures::zip({{L"a/b.ogg", ogg}}), "a/b.ogg"}), kit::read_file(ogg));
}

// A gap in the sound is the writer's unless the machine held everything that sounds: a writer that waits half a second
// is blamed, and one whose every request to Wine's server waits 0.8 s, with everything else of the desk, is not. A
// loaded machine may add gaps of its own to both, shorter than these.
TEST(kit_audio, a_gap_is_left_to_the_machine_only_within_its_stall) {
    const kit::sound played = kit::noise(2.5);
    const auto gaps = [](kit::recorder& recorder) {
        // Stopped once, so that both figures come from one recording: the longest gap as heard,
        // and the longest left without the machine's.
        const kit::sound heard = recorder.stop();
        return std::pair(kit::longest_silence(kit::trim_silence(heard)),
                         kit::longest_silence(kit::trim_silence(recorder.less_the_machines_gaps(heard))));
    };
    {
        SCOPED_TRACE("the writer waits");
        kit::recorder recorder;
        // About 0.1 s is still queued when the writer pauses for 0.5 s, which leaves some 0.4 s of
        // silence, above the 0.3 s asked below.
        write_in_blocks(played, 1, 0.5);
        const auto [heard, blamed] = gaps(recorder);
        ASSERT_GT(heard, 44100 * 0.3);
        EXPECT_GT(blamed, 44100 * 0.3);
    }
    {
        SCOPED_TRACE("Wine's server is stopped");
        std::wstring servers(256, L'\0');
        servers.resize(GetEnvironmentVariableW(L"VUMO_DESK_SERVERS", servers.data(), DWORD(servers.size())));
        kit::recorder recorder;
        // The ids arrive as $0, unquoted so that the shell splits them into words; the first sleep
        // lets the playing get under way.
        kit::background_tool stopper({"sh", "-c", R"(
            sleep 0.8
            for id in $0; do
                case $(cat /proc/$id/comm) in wineserver*) kill -STOP $id; sleep 0.8; kill -CONT $id ;; esac
            done)",
                                      servers});
        write_in_blocks(played);
        // The stopper ends only after it has woken the server, so the recording does not stop amid
        // the stall.
        while (!stopper.exit_code())
            Sleep(5);
        const auto [heard, blamed] = gaps(recorder);
        ASSERT_GT(heard, 44100 * 0.6) << "a stopped server keeps the sound from the sink";
        EXPECT_LT(blamed, 44100 * 0.4);
    }
}
