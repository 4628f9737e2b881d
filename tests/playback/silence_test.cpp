/*
 * Plays tracks with quiet beginnings and ends through the engine while silence removal is on, and
 * compares what was heard with the music alone. The fixture sets the common settings, which some
 * tests replace before they play. The last test calls the remover directly, since its track would
 * be too long to play.
 */
#include "contracts/silence_remover.h"
#include "tests/playback/rig.h"

namespace {

// 100 ms at 44100 Hz, rounded down to 256 bytes.
constexpr size_t window_frames = 4352;

// A second is longer than a window, so the slice has enough to cut from. Heads made of whole
// windows can be removed exactly: 4410 frames are 17640 bytes, which round down to 17408, or 4352
// frames.
kit::sound windows_of_silence(int count) {
    return kit::silence(count).slice(0, count * window_frames);
}

struct silence : engine_test {
    silence() { settings->set_remove_silence(true, silence_method::peak, 100, -40, 2000); }

    kit::sound heard_of(const kit::sound& audio, std::optional<double> declared_seconds = {}) {
        play_to_the_end({track_of(L"a", audio, declared_seconds)});
        return rig()->devices.back().heard();
    }

    // The music's end may be cut, or silence left after it, by less than a window.
    static void expect_only(const kit::sound& music, const kit::sound& heard) {
        // The music must be longer than a window, or this unsigned difference wraps round. For 5
        // s, 216148 frames have to match exactly, which also proves that the head was cut at the
        // right frame.
        const size_t certain = music.frames() - window_frames;
        EXPECT_EQ(heard.slice(0, certain), music.slice(0, certain));
        EXPECT_NEAR(heard.frames(), music.frames(), window_frames);
    }
};

} // namespace

TEST_F(silence, quiet_heads_and_tails_go_and_pauses_inside_stay) {
    const kit::sound music = kit::noise(2, 1) + kit::silence(1) + kit::noise(2, 2);
    const kit::sound hiss = kit::tone(1000, 1.5, 0.002);
    for (silence_method method : {silence_method::peak, silence_method::loudness}) {
        settings->set_remove_silence(true, method, 100, -40, 2000);
        expect_only(music, heard_of(hiss.slice(0, 12 * window_frames) + music + hiss));
    }
}

// Only the quiet before the first sound of the head and after the last sound of the tail goes.
TEST_F(silence, a_pause_inside_the_head_or_the_tail_stays) {
    const kit::sound intro = kit::noise(0.5, 1) + kit::silence(1) + kit::noise(3, 2),
                     outro = kit::noise(3, 3) + kit::silence(0.7) + kit::noise(0.3, 4);
    // The pause in the intro lies from 0.5 to 1.5 s, inside the head region of 2 s. In the outro,
    // 0.7 s of pause, 0.3 s of sound and the added second fill the tail region exactly.
    expect_only(intro, heard_of(intro + kit::silence(1)));
    expect_only(outro, heard_of(windows_of_silence(5) + outro + kit::silence(1)));
}

TEST_F(silence, only_the_loudness_method_takes_rumble_for_silence) {
    // At 10 Hz a peak comes every 2205 frames, so each window of 4352 holds one and the peak
    // method takes the rumble for sound.
    const kit::sound rumble = kit::tone(10, 1, 0.05).slice(0, 10 * window_frames), music = kit::noise(5);
    expect_only(rumble + music, heard_of(rumble + music));
    settings->set_remove_silence(true, silence_method::loudness, 100, -40, 2000);
    expect_only(music, heard_of(rumble + music));
}

TEST_F(silence, a_track_shorter_than_both_regions_keeps_its_ending) {
    const kit::sound music = kit::noise(1.5);
    // About 3.1 s in all, so the two regions of 2 s overlap. The second track lasts 1.8 s but
    // claims 60, so it ends before its tail region is reached.
    expect_only(music, heard_of(windows_of_silence(10) + music + kit::silence(0.6)));
    // This one ends inside its head region.
    EXPECT_EQ(heard_of(windows_of_silence(3) + music, 60), music);
}

TEST_F(silence, each_track_of_a_session_is_trimmed) {
    const kit::sound a = kit::noise(4, 1), b = kit::noise(4, 2);
    play_to_the_end({track_of(L"a", a + kit::silence(1)), track_of(L"b", windows_of_silence(10) + b)});
    EXPECT_LT(kit::longest_silence(device_at(0).heard()), window_frames);
    EXPECT_NEAR(device_at(0).heard().seconds(), 8, 0.2);
}

TEST_F(silence, nothing_is_trimmed_where_it_cannot_be_judged) {
    const kit::sound audio = kit::silence(1) + kit::noise(2),
                     odd_rate = kit::silence(1, 50000) + kit::noise(2, 1, 50000);
    EXPECT_EQ(heard_of(audio, 0), audio);
    EXPECT_EQ(heard_of(odd_rate), odd_rate);
    // Each row differs from the fixture's settings in one value, and that alone must leave the
    // track whole.
    for (auto [enabled, window, threshold, length] :
         {std::tuple{false, 100, -40, 2000}, {true, 59, -40, 2000}, {true, 100, -100, 2000}, {true, 100, -40, 3000}}) {
        settings->set_remove_silence(enabled, silence_method::peak, window, threshold, length);
        EXPECT_EQ(heard_of(audio), audio) << enabled << ' ' << window << ' ' << threshold << ' ' << length;
    }
}

TEST_F(silence, after_a_seek_the_head_stays_and_the_tail_goes) {
    const kit::sound kept = kit::silence(1) + kit::noise(4);
    play_and_hold({track_of(L"a", kit::silence(0.5) + kept + kit::silence(1))});
    engine->seek(0.5);
    wait_for("seek 0.5");
    run_to_the_end();
    expect_only(kept, device_at(0).heard());
}

TEST_F(silence, the_tail_is_found_beyond_four_gigabytes) {
    // 28800 s at 176400 bytes a second are 5080320000 bytes, more than 32 bits can count. The seek
    // leaves 4 s: the first two seconds pass, although silent, because a head is kept after a
    // seek, and the last two are the tail and are held back.
    const audio_format format;
    const double hours = 8 * 3600;
    auto remover = first_component<silence_remover>();
    std::string second = kit::to_pcm(kit::silence(1));
    int bytes = 0;
    remover->start_track(hours);
    // Only process carries the format, so an empty block precedes the seek.
    remover->process(format, nullptr, 0, bytes);
    remover->seek(hours - 4);

    std::vector<int> answers;
    for (int i = 0; i < 4; ++i) {
        remover->process(format, second.data(), second.size(), bytes);
        answers.push_back(bytes / format.bytes_per_second());
    }
    EXPECT_THAT(answers, testing::ElementsAre(1, 1, 0, 0));
}
