/*
 * Plays generated sound through the "asio" output into a test driver and compares the bytes that
 * the driver recorded with what was written. The fixture holds the driver's shared state, which a
 * test changes to choose a sample type, stop the clock or make a method fail. A test writes
 * settings first, then calls start(), which loads the libraries and makes the output; play_out()
 * and heard() then drain it and take the recording. Most checks also look at the driver's own
 * counters, such as instances alive, loads and overlapping use. One test calls the sample
 * converter directly, without an output.
 */
#include "contracts/play_callback.h"
#include "plugins/output/asio/sample_converter.h"
#include "tests/kit/wait.h"
#include "tests/plugins/output/support.h"
#include "tests/plugins/output/test_asio_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <future>

namespace {

using namespace std::string_literals;

const audio_format cd_format;

template <class Value>
std::string bytes_of(Value value) {
    // Passing the size keeps zero bytes, at which a string made from the pointer alone would end.
    return {reinterpret_cast<const char*>(&value), sizeof value};
}

struct driver_type {
    // The first two are the driver's numbers for one sample layout in either byte order. The width
    // is in bytes and can exceed the bits: type 24 has 16 bits in 4 bytes.
    int little_endian, big_endian, width;
    int bits; // 0 for floats
};

// The samples as fractions of full scale.
std::vector<double> decode(const std::string& bytes, const driver_type& type, bool big_endian) {
    std::vector<double> samples;
    for (size_t at = 0; at < bytes.size(); at += type.width) {
        std::string sample = bytes.substr(at, type.width);
        if (big_endian)
            std::ranges::reverse(sample);
        // Widens the little-endian sample to 64 bits by repeating its sign, so that one integer
        // read serves widths of 2, 3 and 4 bytes. A 4-byte float is padded too, but only its first
        // four bytes are read.
        sample.resize(8, sample.back() < 0 ? '\xFF' : '\0');
        const void* value = sample.data();
        // An integer is divided by 2^(bits - 1): at 16 bits, -32768 gives -1 and 32767 gives
        // 0.99997.
        samples.push_back(type.bits           ? std::ldexp(*static_cast<const int64_t*>(value), 1 - type.bits)
                          : (type.width == 4) ? *static_cast<const float*>(value)
                                              : *static_cast<const double*>(value));
    }
    return samples;
}

class asio : public testing::Test {
protected:
    // With resampling off, samples can be compared one by one with the source.
    asio() { settings.write_int(L"resample", 0); }

    void start() {
        // The output goes before the libraries that made it. Loading them anew here lets settings
        // written before start() take effect.
        out.reset();
        libraries.reset();
        libraries.emplace(kit::stage::initialised);
        out = core::create_output(L"asio");
    }
    int write(const std::string& pcm, const audio_format& format = cd_format) {
        return out->write(&format, pcm.data(), int(pcm.size()));
    }
    std::vector<std::string> play_out() {
        drain(*out);
        std::lock_guard lock(driver.recorded_mutex);
        // Leaves as many empty strings as there were channels, so that the driver can go on
        // recording by channel index.
        return std::exchange(driver.recorded, std::vector<std::string>(driver.recorded.size()));
    }
    // Of 16-bit stereo, less the silence that the driver got when the test was slower than its clock.
    kit::sound heard() {
        const std::vector<std::string> channels = play_out();
        std::string pcm;
        // Joins two bytes from each channel into a frame and drops frames that are all zero.
        // Silence in the source is dropped as well, so muted audio leaves no trace in the result.
        // The s suffix keeps the four zeros, which a plain literal would compare as an empty
        // string.
        for (size_t at = 0; at < channels[0].size(); at += 2)
            if (std::string frame = channels[0].substr(at, 2) + channels[1].substr(at, 2); frame != "\0\0\0\0"s)
                pcm += frame;
        return kit::from_pcm(pcm, 16, int(driver.rate));
    }

    // Members are destroyed in reverse order: the output first, then the libraries, and the
    // registration last. It is optional so that a test can take the driver away early.
    std::optional<asio_driver_registration> registration{std::in_place};
    test_asio_state& driver = load_test_asio_driver();
    config_section settings{L"vumo_out_asio.dll"};
    std::optional<kit::loaded_libraries> libraries;
    component_ptr<output> out;
};

TEST_F(asio, every_source_format_arrives_in_every_sample_type) {
    // Noise cut to 8 bits fits exactly into each of the source formats, so a difference found
    // later comes from the conversion under test.
    const kit::sound music = kit::from_pcm(kit::to_pcm(kit::noise(0.01), 8), 8);
    std::string doubles;
    for (double sample : music.samples)
        doubles += bytes_of(sample);
    const std::pair<audio_format, std::string> sources[] = {
        {audio_format(2, 44100, 8), kit::to_pcm(music, 8)},
        {audio_format(2, 44100, 16), kit::to_pcm(music, 16)},
        {audio_format(2, 44100, 24), kit::to_pcm(music, 24)},
        {audio_format(2, 44100, 32), kit::to_pcm(music, 32)},
        {audio_format(2, 44100, 32, audio_format::ieee_float), to_float_pcm(music)},
        {audio_format(2, 44100, 64, audio_format::ieee_float), doubles}};
    const driver_type types[] = {{16, 0, 2, 16}, {17, 1, 3, 24}, {18, 2, 4, 32}, {19, 3, 4, 0},
                                 {20, 4, 8, 0},  {24, 8, 4, 16}, {27, 11, 4, 24}};
    start();
    for (const driver_type& type : types)
        for (bool big_endian : {false, true})
            for (const auto& [format, pcm] : sources) {
                driver.sample_type = big_endian ? type.big_endian : type.little_endian;
                driver.width = type.width;
                SCOPED_TRACE(testing::Message() << format.bits << " bits to type " << driver.sample_type);
                ASSERT_EQ(write(pcm, format), std::ssize(pcm));
                const std::vector<std::string> channels = play_out();

                // Against a float, the highest integer stands for 1.
                const bool from_float = format.type == audio_format::ieee_float;
                // From float to 16 bits the gain is 1 - 1/32768, which takes 1.0 to 32767. From 8
                // bits to float it is 128/127, which takes 127/128 to 1. Between two integer or
                // two float formats it is 1.
                const double gain = from_float && type.bits     ? 1 - std::ldexp(1, 1 - type.bits)
                                    : !from_float && !type.bits ? 1 / (1 - std::ldexp(1, 1 - format.bits))
                                                                : 1;
                // Integer to integer must be exact, as from_float is then 0. Float to integer may
                // be off by 2^-bits, half a step. For float targets, 3e-8 is about half a step of
                // a 32-bit float just below 1.
                const double rounding = type.bits ? std::ldexp(from_float, -type.bits) : 3e-8;
                for (int channel : {0, 1}) {
                    const std::vector<double> got = decode(channels[channel], type, big_endian);
                    std::vector<double> wanted = music.channel(channel).samples;
                    // The driver records whole buffer halves, so the short sound is followed by
                    // silence up to the end of one half.
                    wanted.resize(driver.half_frames);
                    ASSERT_EQ(got.size(), wanted.size());
                    for (size_t i = 0; i < got.size(); ++i)
                        ASSERT_NEAR(got[i], wanted[i] * gain, rounding);
                }
            }
    out.reset();
    EXPECT_EQ(driver.alive, 0);
    EXPECT_FALSE(driver.overlapped);
}

TEST(asio_samples, round_to_even_and_stay_in_range) {
    const audio_format int24(1, 44100, 24), int32(1, 44100, 32), real(1, 44100, 32, audio_format::ieee_float);
    // 0x7FFFFF would round up to 0x8000 and is held at 0x7FFF. 0x010280 lies halfway between
    // 0x0102 and 0x0103 and goes to the even 0x0102; 0x010380 goes to 0x0104, stored high byte
    // first for type 0. Values beyond full scale stop at its ends, and NaN becomes 0.
    const std::tuple<audio_format, std::string, int, std::string> cases[] = {
        {int24, "\xFF\xFF\x7F", 16, "\xFF\x7F"},        {int24, "\x80\x02\x01", 16, "\x02\x01"},
        {int24, "\x80\x03\x01", 0, "\x01\x04"},         {int32, bytes_of(-0x1234567), 27, bytes_of(-0x12345)},
        {int32, bytes_of(INT_MIN), 20, bytes_of(-1.0)}, {real, bytes_of(1.0f), 18, bytes_of(INT_MAX)},
        {real, bytes_of(-1.5f), 19, bytes_of(-1.0f)},   {real, bytes_of(-2.0f), 24, bytes_of(-32768)},
        {real, bytes_of(NAN), 18, bytes_of(0)}};
    for (const auto& [format, sample, type, expected] : cases) {
        // The filler makes a byte that the converter leaves unwritten show up as a difference.
        std::string converted(expected.size(), 'x');
        sample_converter::create(format, type)
            ->convert(reinterpret_cast<const std::byte*>(sample.data()), 1,
                      reinterpret_cast<std::byte*>(converted.data()));
        EXPECT_EQ(converted, expected) << type;
    }
}

TEST_F(asio, a_long_sound_in_ragged_blocks_passes_a_short_ring_unchanged_on_one_thread) {
    settings.write_int(L"buffer", 10);
    start();
    const kit::sound music = kit::noise(2);
    const std::string pcm = kit::to_pcm(music);
    // 10,001 bytes are 2500 frames and one byte, so the blocks split frames and the output has to
    // carry the rest over to the next write.
    for (size_t at = 0; at < pcm.size(); at += 10'001)
        ASSERT_GT(write(pcm.substr(at, 10'001)), 0);
    EXPECT_EQ(heard(), music);
    // Ending the output first brings the driver calls made on closing into the set of threads.
    out.reset();
    EXPECT_EQ(driver.calling_threads.size(), 1u);
    EXPECT_FALSE(driver.calling_threads.contains(GetCurrentThreadId()));
    EXPECT_EQ(driver.priority, THREAD_PRIORITY_HIGHEST);
}

TEST_F(asio, volume_mute_pause_and_seek) {
    start();
    auto level = [](int16_t sample) { return bytes_of(sample) + bytes_of<int16_t>(-sample); };
    out->set_volume(500);
    // Half of 1001 is 500.5, which rounds to the even 500. The muted frame that follows becomes
    // zeros, which heard() drops.
    write(level(1001));
    out->set_mute(true);
    write(level(2000));
    out->set_mute(false);
    EXPECT_EQ(kit::to_pcm(heard()), level(500));

    driver.clock_runs = false;
    kit::pump_for(100);
    write(level(3000));
    EXPECT_FALSE(out->is_drained());
    // The seek discards the frame of 3000 that the stopped driver has not taken, so no 1500
    // appears at the end.
    out->seek(1, 0);
    write(level(4000));
    out->pause(true);
    EXPECT_FALSE(driver.running);
    EXPECT_EQ(write(level(5000)), 4);
    // Latency is in bytes: the frame written before the pause and the one accepted during it, 4
    // bytes each.
    EXPECT_EQ(out->get_latency(), 8);
    driver.clock_runs = true;
    out->pause(false);
    write({});
    EXPECT_EQ(kit::to_pcm(heard()), level(2000) + level(2500));
}

// What the driver has not yet taken, in the ring or written during a pause, is replaced at the volume set.
TEST_F(asio, a_rewrite_replaces_the_newest_audio_that_the_driver_has_not_taken) {
    start();
    auto frames = [](int count, int16_t sample) {
        std::string pcm;
        for (int i = 0; i < count; ++i)
            pcm += bytes_of(sample) + bytes_of<int16_t>(-sample);
        return pcm;
    };
    auto rewrite = [&](const std::string& pcm) { out->rewrite(pcm.data(), int(pcm.size())); };
    out->set_volume(500);
    driver.clock_runs = false;
    ASSERT_EQ(write(frames(1000, 1000)), 4000);
    // Replaces the newest 400 of the 1000 frames, leaving 600 of 1000 and 400 of 3000.
    rewrite(frames(400, 3000));
    out->pause(true);
    ASSERT_EQ(write(frames(100, 1000)), 400);
    // Reaches back across the pause: it replaces the 100 frames just written and the newest 200 of
    // 3000. At half volume that leaves 600 frames of 500, 200 of 1500 and 300 of 1000.
    rewrite(frames(300, 2000));
    driver.clock_runs = true;
    out->pause(false);
    write({});
    const std::string pcm = kit::to_pcm(heard());
    ASSERT_EQ(pcm, frames(600, 500) + frames(200, 1500) + frames(300, 1000)) << [&] {
        testing::Message runs; // of the left channel's level
        for (size_t at = 0, start = 0; at <= pcm.size(); at += 4)
            if (at == pcm.size() || pcm.compare(at, 4, pcm, start, 4) != 0) {
                runs << (at - start) / 4 << " x " << *reinterpret_cast<const int16_t*>(pcm.data() + start) << "; ";
                start = at;
            }
        return runs;
    }();
}

TEST_F(asio, resamples_to_48000_hz_whatever_indexes_are_stored) {
    settings.write_int(L"resample", 1);
    settings.write(L"resample_type", L"src");
    for (const wchar_t* key : {L"resample_samplerate", L"priority", L"src"})
        settings.write_int(key, 11);
    start();
    driver.clock_runs = false;
    write(kit::to_pcm(kit::tone(1000, 1, 0.5, 22050).slice(0, 8192)), audio_format(2, 22050));
    // Latency counts in the source's bytes, 4 to a frame. Counted at 48000 Hz, the 8192 frames
    // would be about 17,833.
    EXPECT_NEAR(out->get_latency() / 4, 8192, 300);
    driver.clock_runs = true;
    EXPECT_NEAR(kit::dominant_frequency(kit::from_pcm(play_out()[1], 16, 48000, 1)), 1000, 2);
    EXPECT_EQ(driver.rate, 48000);
    EXPECT_EQ(driver.priority, THREAD_PRIORITY_NORMAL);
}

TEST_F(asio, fails_cleanly_and_recovers) {
    const std::string pcm = kit::to_pcm(kit::noise(0.01));
    // The second write shows that a failed opening fails the same way again. The output must also
    // count as drained and leave no driver instance behind.
    auto fails = [&](const audio_format& format = cd_format) {
        return write(pcm, format) == -1 && write(pcm, format) == -1 && out->is_drained() && driver.alive == 0;
    };
    // Only one driver is registered, so index 0 is the only one that can be opened.
    for (int index : {-1, 1}) {
        settings.write_int(L"driver", index);
        start();
        EXPECT_TRUE(fails()) << index;
    }
    settings.write_int(L"driver", 0);
    start();
    for (const char* method :
         {"init", "can_sample_rate", "set_sample_rate", "get_buffer_size", "create_buffers", "start"}) {
        driver.failing = method;
        EXPECT_TRUE(fails()) << method;
    }
    driver.failing.clear();
    EXPECT_TRUE(fails(audio_format(3)));
    EXPECT_TRUE(fails(audio_format(2, 44100, 16, audio_format::ieee_float)));
    driver.sample_type = 25;
    EXPECT_TRUE(fails());
    driver.sample_type = 16;
    // The same output that has failed since the last start() plays once the driver's type is
    // accepted again.
    EXPECT_EQ(write(pcm), std::ssize(pcm));

    // The write above left the output open. Closing it makes the next write open the driver again,
    // now without a registration.
    out->close();
    registration.reset();
    EXPECT_TRUE(fails());
}

TEST_F(asio, a_stalled_driver_blocks_neither_draining_nor_writing) {
    start();
    driver.clock_runs = false;
    EXPECT_EQ(write(std::string(4 * 20480, 1)), 4 * 20480);
    // Has to return although the clock stands still and the driver takes nothing more.
    drain(*out);
    out->close();
    // One frame more than was accepted above. With nothing consumed, the write gives up with -1
    // and releases the driver.
    EXPECT_EQ(write(std::string(4 * 20481, 1)), -1);
    EXPECT_EQ(driver.alive, 0);
}

TEST_F(asio, the_drivers_window_answers_messages) {
    start();
    ASSERT_TRUE(out->open());
    // The call returns 0 if the window's thread handles no messages within 10 seconds; WM_NULL
    // itself asks for nothing.
    EXPECT_TRUE(SendMessageTimeoutW(driver.window, WM_NULL, 0, 0, SMTO_NORMAL, 10'000, nullptr));
}

TEST_F(asio, a_reset_request_loads_the_driver_anew_and_playing_goes_on) {
    start();
    driver.clock_runs = false;
    // This noise is still waiting when the driver is reloaded and is not played later: heard()
    // must equal the second noise alone.
    write(kit::to_pcm(kit::noise(0.1, 1)));
    EXPECT_EQ(driver.callbacks->message(asio_message(1), 3, nullptr, nullptr), 1);
    EXPECT_EQ(driver.callbacks->message(asio_message(7), 0, nullptr, nullptr), 0);
    EXPECT_EQ(driver.callbacks->message(asio_message(3), 0, nullptr, nullptr), 1);
    const kit::sound music = kit::noise(0.1, 2);
    write(kit::to_pcm(music));
    driver.clock_runs = true;
    EXPECT_EQ(heard(), music);
    EXPECT_EQ(driver.loads, 2);
}

TEST_F(asio, a_second_output_waits_for_the_first_worker_even_after_its_session_has_failed) {
    start();
    write(std::string(4, 1));
    for (auto callback : components<play_callback>())
        callback->on_error(nullptr, play_error::input);
    // Opening blocks, so it needs a thread of its own; a deferred task would never report a
    // timeout. The name in capitals finds the same output.
    auto second = std::async(std::launch::async, [] { return core::create_output(L"ASIO")->open(); });
    EXPECT_EQ(second.wait_for(std::chrono::milliseconds(500)), std::future_status::timeout);
    // Must come before second.get(), which would otherwise wait for an output that this thread
    // still holds.
    out.reset();
    EXPECT_TRUE(second.get());
    EXPECT_FALSE(driver.overlapped);
}

} // namespace
