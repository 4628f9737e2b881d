// DirectSound and WaveOut, judged by what reaches the sound sink.
#include "shared/output/wave_queue.h"
#include "tests/kit/allocations.h"
#include "tests/kit/recorder.h"
#include "tests/kit/wait.h"
#include "tests/plugins/output/support.h"

#include <gtest/gtest.h>

namespace {

// Plays generated noise and tones through each output in the parameter list and compares what the
// recorder caught with what was written. A test calls start() first, which stores the buffer
// length, loads the libraries and creates the output. It then writes and steers the output by
// volume, pause, seek or fade, and where the whole recording counts it ends with play_out(), which
// drains before it stops the recorder. The last test needs no device: it checks the arithmetic of
// wrapped positions.
struct driver {
    const char* label;
    const wchar_t* name;
    const wchar_t* section;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of driver.
// The test names are built from what it prints, which limits a label to letters, digits and
// underscores.
void PrintTo(const driver& tested, std::ostream* out) {
    *out << tested.label;
}

const audio_format cd_format;

// The sound server loses a few milliseconds where a stream starts and stops.
kit::sound padded(const kit::sound& sound) {
    return kit::silence(0.2) + sound + kit::silence(0.2);
}

class sound_card : public testing::TestWithParam<driver> {
protected:
    void start(int buffer_ms = 1000) {
        // Stored before the libraries load and the output is created, so neither can start with an
        // older length.
        config_section(GetParam().section).write_int(L"buffer", buffer_ms);
        libraries.emplace(kit::stage::initialised);
        out = core::create_output(GetParam().name);
        ASSERT_TRUE(out);
    }
    kit::sound play_out() {
        drain(*out);
        return kit::trim_silence(recorder.stop());
    }
    // Latency is in bytes of the written format, so this holds only while cd_format is what was
    // written.
    double queued_seconds() { return double(out->get_latency()) / cd_format.bytes_per_second(); }
    bool is_heard_at(double amplitude) {
        return kit::wait_until([&] { return std::abs(kit::peak(recorder.next(0.05)) - amplitude) < 0.001; }, 4000);
    }

    // Members are destroyed in reverse order: the output has to go before the libraries that hold
    // its code.
    std::optional<kit::loaded_libraries> libraries;
    component_ptr<output> out;
    kit::recorder recorder;
};

// The length is no multiple of a header, and takes the ring round twice.
TEST_P(sound_card, plays_every_sample_once_and_then_only_silence) {
    start();
    const kit::sound music = kit::noise(2.0037);
    EXPECT_TRUE(out->is_drained());
    write_all(*out, padded(music));
    EXPECT_FALSE(out->is_drained());
    EXPECT_EQ(play_out(), music);
    EXPECT_EQ(out->get_latency(), 0);
}

// Wine's DirectSound takes 6 dB for a halving, which makes it 6.04.
TEST_P(sound_card, half_volume_set_before_opening_is_6_02_db_down) {
    start();
    const kit::sound music = kit::tone(1000, 0.5);
    out->set_volume(500);
    write_all(*out, padded(music));
    // The reference is trimmed like the recording, so that both averages run over the same frames.
    EXPECT_NEAR(kit::decibels(kit::rms(play_out()) / kit::rms(kit::trim_silence(music))), -6.02, 0.03);
}

TEST_P(sound_card, volume_and_mute_change_what_is_already_queued) {
    // The buffer has room for the whole 9 s tone, so every change below has to act on audio
    // already handed over.
    start(10'000);
    write_all(*out, kit::tone(441, 9));
    EXPECT_TRUE(is_heard_at(0.5));
    out->set_mute(true);
    EXPECT_TRUE(is_heard_at(0));
    // A volume set while muted must not unmute. It shows only once the mute is lifted, as 0.5 *
    // 250 / 1000 = 0.125.
    out->set_volume(250);
    EXPECT_EQ(kit::peak(recorder.next(0.4)), 0);
    out->set_mute(false);
    EXPECT_TRUE(is_heard_at(0.125));
    out->set_volume(1000);
    EXPECT_TRUE(is_heard_at(0.5));
}

TEST_P(sound_card, a_pause_holds_the_position_and_playing_resumes_there) {
    start(3000);
    const kit::sound music = kit::noise(2);
    write_all(*out, padded(music));
    ASSERT_TRUE(recorder.wait_for_sound());
    kit::pump_for(100);
    out->pause(true);
    ASSERT_TRUE(is_heard_at(0));
    const double held = queued_seconds();
    // 2.4 s were written, and trimming takes the leading 0.2 s off the recording: with 0.4 s of
    // music heard, 2.2 - 0.4 = 1.8 s are still queued.
    EXPECT_NEAR(held, 2.2 - kit::trim_silence(recorder.so_far()).seconds(), 0.15);
    kit::pump_for(300);
    EXPECT_EQ(queued_seconds(), held);

    out->pause(false);
    const kit::sound heard = play_out();
    EXPECT_EQ(kit::find(heard, music.between(0, 0.01)), 0u);
    // The pause fell 2.2 - held into the music; the search starts 0.1 s later to stay clear of the
    // gap. With 1.8 s held, the music from 0.5 s to its end must be there in one piece.
    EXPECT_TRUE(kit::find(heard, music.between(2.3 - held, 2)));
    // The longest silence is the pause itself. Without it 2 s must remain, so nothing was lost or
    // played twice.
    EXPECT_NEAR(heard.seconds() - kit::longest_silence(heard) / 44100.0, 2, 0.05);
}

TEST_P(sound_card, a_seek_drops_what_is_queued) {
    start(3000);
    const kit::sound before = kit::noise(2.5, 1), after = kit::noise(0.5, 2);
    write_all(*out, before);
    ASSERT_TRUE(recorder.wait_for_sound());
    out->seek(30, 0);
    EXPECT_EQ(out->get_latency(), 0);
    EXPECT_TRUE(out->is_drained());
    write_all(*out, padded(after));

    const kit::sound heard = play_out();
    // The new sound has to be the very end of the recording, with nothing of the old one behind
    // it.
    EXPECT_EQ(kit::find(heard, after), heard.frames() - after.frames());
    EXPECT_FALSE(kit::find(heard, before.between(2, 2.01)));
}

TEST_P(sound_card, a_fade_falls_evenly_to_silence_and_silences_the_rest) {
    start(3000);
    write_all(*out, kit::tone(441, 2.9));
    ASSERT_TRUE(recorder.wait_for_sound());
    out->fade_out(1000);

    const kit::sound heard = play_out();
    EXPECT_LT(heard.seconds(), 2.5);
    // Counted back from the end, a linear fade of 1 s has a gain equal to the seconds left: 0.25 s
    // before the end the 0.5 tone peaks at 0.125.
    for (double before_end : {0.25, 0.5, 0.75}) {
        const double at = heard.seconds() - before_end;
        EXPECT_NEAR(kit::peak(heard.between(at, at + 0.005)), 0.5 * before_end, 0.005);
    }
}

TEST_P(sound_card, follows_changes_of_format) {
    start(500);
    const kit::sound as_24 = kit::noise(0.3, 1), as_32 = kit::noise(0.3, 2), as_float = kit::noise(0.3, 3);
    auto play = [&](const audio_format& format, const std::string& pcm) {
        write_all(*out, format, pcm);
        drain(*out);
    };
    play(audio_format(2, 44100, 24), kit::to_pcm(padded(as_24), 24));
    play(audio_format(2, 44100, 32), kit::to_pcm(padded(as_32), 32));
    play(audio_format(2, 44100, 32, audio_format::ieee_float), to_float_pcm(padded(as_float)));
    // Were this mono stream still played as 44.1 kHz stereo, it would run four times too fast and
    // the tone would be heard at 4000 Hz.
    play(audio_format(1, 22050), kit::to_pcm(kit::tone(1000, 1, 0.5, 22050, 1)));

    const kit::sound heard = play_out();
    for (const kit::sound& part : {as_24, as_32, as_float})
        EXPECT_TRUE(kit::find(heard, part));
    EXPECT_NEAR(kit::dominant_frequency(heard.between(heard.seconds() - 0.8, heard.seconds())), 1000, 2);
}

TEST_P(sound_card, a_full_ring_takes_nothing_and_a_new_channel_mask_keeps_it) {
    start(2000);
    const std::string plenty(1'000'000, 0);
    auto offer = [&](const audio_format& format) { return out->write(&format, plenty.data(), int(plenty.size())); };
    offer(cd_format);
    offer(cd_format);
    EXPECT_LE(out->get_latency(), 344'064);
    // Only the channel mask differs here. An output that emptied its ring for it would take far
    // more than half a ring, and the latency below would no longer cover what was queued before.
    EXPECT_LT(offer(audio_format(2, 44100, 16, audio_format::integer_pcm, 3)), 344'064 / 2);
    EXPECT_GT(out->get_latency(), 344'064 / 2);
    EXPECT_EQ(offer(audio_format(0)), -1);
}

TEST_P(sound_card, writing_needs_no_memory_once_under_way) {
    start(500);
    const std::string second = kit::to_pcm(kit::silence(1));
    out->set_volume(700);
    write_all(*out, cd_format, second);
    // Each call offers a second of sound to a half-second buffer, so it can take only what has
    // played since the last one. The first fill above is left out of the count.
    auto write_often = [&] {
        for (int i = 0; i < 100; ++i, Sleep(10))
            out->write(&cd_format, second.data(), int(second.size()));
    };
    EXPECT_LT(kit::count_allocations(write_often), 10); // a few spare headers may still be made
}

TEST_P(sound_card, the_shortest_buffer_plays_at_a_low_rate) {
    start(100);
    write_all(*out, kit::tone(500, 1.2, 0.5, 8000));
    EXPECT_NEAR(kit::dominant_frequency(play_out()), 500, 2);
}

INSTANTIATE_TEST_SUITE_P(outputs, sound_card,
                         testing::Values(driver{"directsound", L"DirectSound", L"vumo_out_ds.dll"},
                                         driver{"waveout", L"WaveOut", L"vumo_out_wave.dll"}),
                         testing::PrintToStringParamName());

// The first argument is the driver's counter, the second a position near the true one; the result
// is the position nearest to it that fits the counter. The third case steps back across the wrap,
// and the last has a counter that wraps at 1 << 27: after three rounds it lies just 0x110 bytes
// on.
TEST(wave_position, goes_on_where_the_drivers_counter_wraps) {
    constexpr int64_t four_gib = 1LL << 32;
    EXPECT_EQ(unwrap_position(5000, 4096), 5000);
    EXPECT_EQ(unwrap_position(100, four_gib - 1024), four_gib + 100);
    EXPECT_EQ(unwrap_position(0xFFFFFF00, four_gib + 1024), four_gib - 256);
    EXPECT_EQ(unwrap_position(0x300010, 3 * (1 << 27) + 0x2FFF00), 3 * (1 << 27) + 0x300010);
}

} // namespace
