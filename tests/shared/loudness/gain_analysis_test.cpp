/*
 * Compares the analyser with ffmpeg's replaygain filter, then checks its own rules: the filter
 * table, refused rates, whole windows, the reset between titles, the album and the folding of
 * channels. Signals are made in memory. gain_of feeds one to a fresh analyser in blocks, and
 * gain_by_ffmpeg gives the same samples to ffmpeg as a WAV file, so that both gains are in dB and
 * can be set side by side.
 */
#include "shared/loudness/gain_analysis.h"

#include "tests/kit/fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Samples are interleaved, hence the offset of frame times channels. Reading the title gain ends
// the title, so it comes once, after the last block.
double gain_of(const kit::sound& audio, size_t block_frames = 4096) {
    auto analysis = create_gain_analysis();
    EXPECT_TRUE(analysis->init(audio.rate));
    for (size_t frame = 0; frame < audio.frames(); frame += block_frames)
        analysis->analyze(&audio.samples[frame * audio.channels], audio.channels,
                          std::min(block_frames, audio.frames() - frame));
    return analysis->get_title_gain();
}

// ffmpeg logs the gain on its error stream. The last match of the label is taken, and stod stops
// at the unit behind the number.
double gain_by_ffmpeg(const kit::sound& audio) {
    const std::string label = "track_gain = ";
    const std::string log =
        kit::run({"ffmpeg", "-nostdin", "-i", kit::fixtures::wav(audio), "-af", "replaygain", "-f", "null", "-"})
            .errors;
    return std::stod(log.substr(log.rfind(label) + label.size()));
}

// Plucked notes with overtones, of changing pitch and strength, over a little noise.
kit::sound melody(int rate) {
    constexpr int semitones[] = {0, 7, 12, 16, -12, 19, 24, 4, -17, 31, 9, 2};
    kit::sound audio = kit::noise(2.89, 1, rate);
    for (size_t i = 0; i < audio.samples.size(); ++i) {
        // i / 2 is the frame and i % 2 the channel, with a new note every quarter second. At 0.6 s
        // note is 2: the left channel plays 12 semitones up, 440 Hz, the right, five entries
        // further on, 4 semitones up, about 277 Hz.
        const double time = double(i / 2) / rate, age = std::fmod(time, 0.25);
        const int note = time * 4;
        const double hertz = 220 * std::exp2(semitones[(note + i % 2 * 5) % 12] / 12.0);
        double value = 0;
        for (int overtone = 1; overtone < 6 && overtone * hertz < rate / 2; ++overtone)
            value += std::sin(2 * std::numbers::pi * hertz * overtone * age) / overtone;
        audio.samples[i] =
            std::round((value * std::exp(-9 * age) * (0.2 + note % 3 * 0.1) + audio.samples[i] / 50) * 32768) / 32768;
    }
    return audio;
}

kit::sound scaled(kit::sound audio, double factor) {
    for (double& sample : audio.samples)
        sample *= factor;
    return audio;
}

class at_rate : public testing::TestWithParam<int> {};

} // namespace

// The lengths avoid two habits of ffmpeg: it counts a last window of a few frames, and with a multiple of 20 windows it
// rounds the 95 % point the other way.
TEST_P(at_rate, agrees_with_ffmpeg) {
    const int rate = GetParam();
    const double tolerance = rate == 44100 || rate == 48000 ? 0.05 : 0.3;
    // 0.89 s is 17.8 windows of 50 ms and the melody's 2.89 s is 57.8.
    const std::pair<const char*, kit::sound> signals[] = {{"100 Hz", kit::tone(100, 0.89, 0.5, rate)},
                                                          {"1 kHz", kit::tone(1000, 0.89, 0.5, rate)},
                                                          {"3.5 kHz", kit::tone(3500, 0.89, 0.1, rate)},
                                                          {"noise", kit::noise(0.89, 1, rate)},
                                                          {"melody", melody(rate)}};
    for (const auto& [name, audio] : signals)
        EXPECT_NEAR(gain_of(audio), gain_by_ffmpeg(audio), tolerance) << name;
}

INSTANTIATE_TEST_SUITE_P(gain_analysis, at_rate,
                         testing::Values(8000, 11025, 12000, 16000, 18900, 22050, 24000, 32000, 37800, 44100, 48000,
                                         56000, 64000, 88200, 96000, 112000, 128000, 144000, 176400, 192000),
                         testing::PrintToStringParamName());

// The fit's last digits follow the machine's linear-algebra kernels: the table is held to one part in ten thousand.
TEST(gain_analysis, the_filter_table_is_what_the_script_derives) {
    // Both texts are reduced to their numbers, so the layout may differ, but not their order.
    EXPECT_EQ(kit::python(R"(
import re, numpy
sys.dont_write_bytecode = True
sys.path.insert(0, sys.argv[1])
import derive_filters
numbers = lambda text: [float(n) for n in re.findall(r'-?\d[\d.e+-]*', text)]
stored = open(sys.argv[1] + '/loudness_filters.inc').read()
print(numpy.allclose(numbers(stored), numbers(derive_filters.table()), rtol=1e-4, atol=1e-7)))",
                          {LOUDNESS_SOURCE_DIR}),
              "True");
}

TEST(gain_analysis, refuses_to_work_without_a_known_rate) {
    const kit::sound audio = kit::noise(0.1);
    auto analysis = create_gain_analysis();
    EXPECT_FALSE(analysis->init(50000));
    EXPECT_FALSE(analysis->analyze(audio.samples.data(), 2, audio.frames()));
    ASSERT_TRUE(analysis->init(44100));
    // A refused rate must leave the one in use as it was.
    EXPECT_FALSE(analysis->init(50000));
    EXPECT_EQ(analysis->get_sample_rate(), 44100);
    EXPECT_EQ(analysis->get_title_gain(), 0);
}

TEST(gain_analysis, counts_whole_windows_however_the_blocks_fall) {
    EXPECT_NEAR(gain_of(kit::tone(1000, 2)), -8.13, 0.05);
    // Exactly equal: the filters and the partly filled window have to carry over from call to
    // call.
    EXPECT_EQ(gain_of(melody(44100), 7), gain_of(melody(44100)));
    // 50 ms at 11025 Hz is 551.25 frames, so a window takes 552. One frame less leaves no window
    // and a gain of 0.
    EXPECT_EQ(gain_of(kit::silence(1, 11025).slice(0, 551)), 0);
    EXPECT_NEAR(gain_of(kit::silence(1, 11025).slice(0, 552)), 64.82, 1e-5);
}

TEST(gain_analysis, an_album_is_measured_as_all_its_tracks) {
    // Loud fills 10 windows and quiet 80, so the loudest twentieth of all 90 lies in the loud
    // track. A plain average of the title gains would be about 10 dB off.
    const kit::sound loud = kit::noise(0.5), quiet = scaled(kit::noise(4), 0.1);
    auto analysis = create_gain_analysis();
    analysis->init(44100);
    for (const kit::sound& track : {loud, quiet}) {
        analysis->analyze(track.samples.data(), 2, track.frames());
        EXPECT_EQ(analysis->get_title_gain(), gain_of(track));
    }
    EXPECT_EQ(analysis->get_title_gain(), 0);
    EXPECT_NEAR(analysis->get_album_gain(), gain_by_ffmpeg(loud + quiet), 0.05);
    analysis->init(48000);
    EXPECT_EQ(analysis->get_album_gain(), 0);
}

TEST(gain_analysis, folds_other_layouts_down) {
    const kit::sound mono = kit::tone(1000, 1, 0.5, 44100, 1);
    auto only_in = [&](int channel, int channels) {
        kit::sound audio = kit::silence(1, 44100, channels);
        for (size_t frame = 0; frame < audio.frames(); ++frame)
            audio.samples[frame * channels + channel] = mono.samples[frame];
        return audio;
    };
    const double stereo_gain = gain_of(kit::tone(1000, 1));
    // quieter_db is the energy lost against a tone in both stereo channels: 3.01 is a half, 6.02 a
    // quarter, 12.04 a sixteenth. The first entry sets the tuple type for the rest, so its 0.0
    // must stay a double.
    for (auto [channel, channels, quieter_db] :
         {std::tuple{0, 1, 0.0}, {1, 2, 3.01}, {2, 4, 12.04}, {0, 6, 3.01}, {2, 6, 3.01}, {3, 6, 0}, {5, 6, 6.02}})
        EXPECT_NEAR(gain_of(only_in(channel, channels)), stereo_gain + quieter_db, 0.011)
            << channel << " of " << channels;
}
