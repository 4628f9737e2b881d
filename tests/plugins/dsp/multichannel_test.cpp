// The processor, set up through the settings file and measured on samples.
#include "common/core/config_section.h"
#include "contracts/multichannel.h"
#include "tests/kit/allocations.h"
#include "tests/kit/libraries.h"
#include "tests/plugins/dsp/support.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

constexpr int latency = 256;
// The speaker choice whose mask in the table below is 0x3F, with six channels.
constexpr int five_one = 13;

class multichannel_processor : public testing::Test {
protected:
    using settings = std::vector<std::pair<const wchar_t*, int>>;

    // Restarts the program with these keys added to the settings file.
    multichannel& start(const settings& keys) {
        // The old program is gone before the keys are written and the new one loads after them, so
        // it starts with them. Keys from an earlier start in the same test stay in the file.
        libraries.reset();
        const config_section section(L"vumo_dsp_multichannel.dll");
        section.write_int(L"enable", 1);
        for (const auto& [key, value] : keys)
            section.write_int(key, value);
        libraries.emplace(kit::stage::initialised);
        return *first_component<multichannel>();
    }

    // Divides the amplitude found at one frequency by the input level, channel by channel. The
    // stretch from 0.2 to 0.9 seconds leaves out the late start and the end. A wrong channel count
    // leaves this function before gains is read past its end.
    static void expect_levels(const kit::sound& out, double hertz, const std::vector<double>& gains) {
        ASSERT_EQ(out.channels, std::ssize(gains));
        for (int channel = 0; channel < out.channels; ++channel)
            EXPECT_NEAR(kit::amplitude_at(out.between(0.2, 0.9).channel(channel), hertz) / level, gains[channel], 0.02)
                << hertz << " Hz in channel " << channel;
    }

    // Low enough for the highest gain tested, 3.98, to stay near 0.2 and so clear of clipping.
    static constexpr double level = 0.05;
    std::optional<kit::loaded_libraries> libraries;
};

TEST_F(multichannel_processor, is_off_until_the_menu_switches_it_on_and_then_stays_on) {
    const kit::sound in = kit::noise(0.1);
    libraries.emplace(kit::stage::initialised);
    EXPECT_EQ(process_sound(*first_component<multichannel>(), in), in);
    menu_entry(L"Multi-Channel|사용").run();

    // Emplacing again destroys the first program before the next one loads, so the tick can come
    // from the stored settings alone.
    libraries.emplace(kit::stage::initialised);
    EXPECT_TRUE(menu_entry(L"Multi-Channel|사용").is_checked());
    EXPECT_NE(process_sound(*first_component<multichannel>(), in), in);
}

TEST_F(multichannel_processor, answers_whole_blocks_256_frames_late) {
    multichannel& processor = start({{L"surround", 0}});
    const kit::sound in = kit::noise(1).slice(0, 4096);
    // 100 frames do not fill a block of 256, so nothing comes out yet. They are held, and with the
    // next 3996 they make 16 whole blocks.
    EXPECT_EQ(process_sound(processor, in.slice(0, 100)).frames(), 0u);
    const kit::sound out = process_sound(processor, in.slice(100));
    ASSERT_EQ(out.frames(), 4096u);
    EXPECT_EQ(kit::peak(out.slice(0, latency)), 0);
    EXPECT_GT(kit::snr(in, out.slice(latency)), 45);

    // A gapless start keeps the 256 frames still held, and they come out ahead of the new sound.
    // An ordinary start drops them, so the same input then gives the first output again, silence
    // included.
    report_track_start(true);
    EXPECT_GT(kit::peak(process_sound(processor, in).slice(0, latency)), 0);
    report_track_start(false);
    EXPECT_EQ(process_sound(processor, in), out);
}

TEST_F(multichannel_processor, gives_each_layout_and_resolution_its_format) {
    const int masks[] = {0x4,   0x3,   0x7, 0x103, 0x107, 0x33, 0x37, 0xC, 0xB,
                         0x10B, 0x10F, 0xF, 0x3B,  0x3F,  0x3,  0x3,  0x3};
    const std::pair<int, int> resolutions[] = {{16, 1}, {24, 1}, {32, 1}, {32, 3}, {16, 1}};
    // Each choice is fed one block: 1024 bytes are 256 frames of 16-bit stereo. Choice 13 meets
    // resolution 3, so its mask 0x3F with six bits set must give six channels of 32-bit float, 256
    // x 24 = 6144 bytes.
    for (int speaker = 0; speaker < std::ssize(masks); ++speaker) {
        const auto [bits, type] = resolutions[speaker % 5];
        audio_format format(2, 48000);
        const std::string out = process_block(start({{L"speaker", speaker}, {L"resolution", speaker % 5}}),
                                              std::string(4 * latency, 1), format);
        EXPECT_EQ(format, audio_format(std::popcount(unsigned(masks[speaker])), 48000, bits, type, masks[speaker]));
        EXPECT_EQ(std::ssize(out), latency * format.frame_size());
    }
}

// Channels are interleaved as L, R, C, LFE, SL, SR, and 30 slider positions are 6 dB.
TEST_F(multichannel_processor, gains_land_on_their_own_speakers) {
    // Each channel carries a frequency of its own, so sound that reaches a wrong speaker shows up
    // there as a gain above 0.
    const kit::sound in = kit::tones({300, 500, 700, 60, 1100, 1300}, 1, level);
    const kit::sound out = process_sound(start({{L"speaker", five_one},
                                                {L"resolution", 1},
                                                {L"master_gain", 70},
                                                {L"voice_gain", 130},
                                                {L"lfe_gain", 70},
                                                {L"outgainr", 200},
                                                {L"outgainsl", 70}}),
                                         in);
    // Position 100 leaves the level alone and lower positions are louder. The master at 70 doubles
    // every channel; the right speaker at 200 loses 20 dB, which leaves 2 x 0.1 = 0.2. The LFE is
    // doubled twice, to 3.98, and the left surround gets 0.6 x 3.98 = 2.39, as surrounds enter at
    // 0.6.
    expect_levels(out, 300, {2, 0, 0, 0, 0, 0});
    expect_levels(out, 500, {0, 0.2, 0, 0, 0, 0});
    expect_levels(out, 700, {0, 0, 1, 0, 0, 0});
    expect_levels(out, 60, {0, 0, 0, 3.98, 0, 0});
    expect_levels(out, 1100, {0, 0, 0, 0, 2.39, 0});
    expect_levels(out, 1300, {0, 0, 0, 0, 0, 1.2});
}

TEST_F(multichannel_processor, folds_surround_sound_into_stereo_plainly_or_encoded) {
    const kit::sound in = kit::tones({300, 500, 700, 60, 1100, 1300}, 1, level);
    const kit::sound plain = process_sound(start({}), in);
    expect_levels(plain, 700, {1, 1});
    expect_levels(plain, 60, {1, 1});
    expect_levels(plain, 1100, {0.6, 0});
    const kit::sound encoded = process_sound(start({{L"speaker", 15}}), in);
    expect_levels(encoded, 700, {0.707, 0.707});
    // The encoded left surround goes to both sides. The squares of 0.866 and 0.5 add up to 1, so
    // its power is the same as in the plain fold.
    expect_levels(encoded, 1100, {0.6 * 0.866, 0.6 * 0.5});
}

TEST_F(multichannel_processor, derives_the_missing_speakers_from_stereo) {
    // Left holds just 20 Hz and right just 5000 Hz, so each gain is the share of one input. The
    // fronts keep 0.8 of their own side and take 0.2 of the other, and the LFE takes the low tone
    // but not the high one.
    const kit::sound out = process_sound(start({{L"speaker", five_one}}), kit::tones({20, 5000}, 1, level));
    expect_levels(out, 5000, {0.2, 0.8, 0.707, 0, 0.3, 0.3});
    expect_levels(out, 20, {0.8, 0.2, 0.707, 0.15, 0.3, 0.3});
}

TEST_F(multichannel_processor, delays_land_on_their_own_speakers) {
    const kit::sound in = kit::noise(0.5, 1, 44100, 6);
    // The delay positions are stored here but not yet switched on. The second start adds the
    // switch and finds the positions still in the file.
    const kit::sound prompt = process_sound(start({{L"speaker", five_one}, {L"delayl", 1100}, {L"delaysr", 2000}}), in);
    const kit::sound delayed = process_sound(start({{L"delay", 1}}), in);
    // Position 1000 means no delay and 1000 positions above it are 2672 frames at 44100 Hz, so
    // 1100 on the left gives 267.
    const size_t expected[] = {267, 0, 0, 0, 0, 2672};
    for (int channel = 0; channel < 6; ++channel)
        EXPECT_EQ(kit::find(delayed.channel(channel), prompt.channel(channel).slice(0, 5000)), expected[channel]);
}

TEST_F(multichannel_processor, what_it_cannot_describe_passes_untouched) {
    multichannel& processor = start({{L"speaker", five_one}});
    const std::string block = kit::to_pcm(kit::noise(0.1));
    // The mask 0x60F has six bits for its six channels but is not among the layouts above. The
    // format must come back unchanged too, or the caller would read the untouched block as 5.1.
    for (audio_format in : {audio_format(8), audio_format(6, 44100, 16, 1, 0x60F), audio_format(2, 44100, 8)}) {
        audio_format format = in;
        EXPECT_EQ(process_block(processor, block, format), block);
        EXPECT_EQ(format, in);
    }
    audio_format format;
    int bytes = -1;
    EXPECT_EQ(processor.process(nullptr, 0, &bytes, &format, &format), nullptr);
    EXPECT_EQ(process_block(processor, "", format), "");
}

TEST_F(multichannel_processor, two_sessions_keep_their_audio_apart) {
    multichannel& processor = start({});
    process_sound(processor, kit::noise(0.1));
    // The noise leaves frames waiting in this thread's session. If the other thread shared them,
    // they would come out ahead of its silence.
    std::thread([&] { EXPECT_EQ(kit::peak(process_sound(processor, kit::silence(0.1))), 0); }).join();
}

TEST_F(multichannel_processor, blocks_allocate_nothing) {
    multichannel& processor = start({{L"speaker", five_one}, {L"delay", 1}, {L"delayc", 1500}});
    std::string block = kit::to_pcm(kit::noise(1).slice(0, 4096));
    const auto run = [&] {
        audio_format in, out;
        int bytes = 0;
        processor.process(block.data(), int(block.size()), &bytes, &in, &out);
    };
    // The first call may set up buffers and the delay; the same call is then counted.
    run();
    EXPECT_EQ(kit::count_allocations(run), 0);
}

} // namespace
