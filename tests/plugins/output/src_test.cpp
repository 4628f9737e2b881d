/*
 * Feeds PCM to the "SRC" resampler in pieces and judges what comes back by format, pitch, level
 * and length. The tests mostly go through the fixture's process(), which passes one piece on and
 * returns a copy of the converted bytes. The resampler holds back input that does not fill a
 * block, so the order of calls matters, and reset() drops what is held.
 */
#include "common/audio/find_resampler.h"
#include "tests/plugins/output/support.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class src_resampler : public testing::Test {
protected:
    // bytes starts at -1, so a null result passes the check only if the resampler itself set the
    // count to 0.
    std::string process(std::string_view pcm, const audio_format& format = audio_format()) {
        int bytes = -1;
        const void* converted = tested->process(pcm.data(), int(pcm.size()), &bytes, &format, &out_format);
        EXPECT_EQ(converted == nullptr, bytes == 0);
        return converted ? std::string(static_cast<const char*>(converted), bytes) : "";
    }

    // Declared before tested, so that it is built before find_resampler() runs and is destroyed
    // after the component.
    kit::loaded_libraries libraries;
    component_ptr<resampler> tested = find_resampler(L"SRC");
    audio_format out_format;
};

TEST_F(src_resampler, all_five_modes_keep_pitch_level_and_length) {
    ASSERT_EQ(tested->get_modes()->count(), 5);
    const std::tuple<int, int, int> cases[] = {{44100, 48000, 16}, {96000, 44100, 24}, {22050, 96000, 32}};
    for (int mode = 0; mode < 5; ++mode)
        for (auto [from, to, bits] : cases) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " from " << from);
            // The division comes first, to give whole blocks of 16384 bytes: 44100 / 2048 is 21,
            // and 21 * 4096 = 86016 frames of 4 bytes fill 21 blocks. A remainder would stay in
            // the resampler and shorten the result.
            const kit::sound source = kit::tones({440, 1000}, 2.5, 0.5, from).slice(0, from / 2048 * 4096);
            const std::string pcm = kit::to_pcm(source, bits);
            tested->configure(to, mode, 16384);
            std::string converted;
            // 24000 bytes hold whole frames of 4, 6 or 8 bytes but no whole number of blocks, so
            // blocks must be pieced together across calls.
            for (size_t at = 0; at < pcm.size(); at += 24'000)
                converted += process(std::string_view(pcm).substr(at, 24'000), audio_format(2, from, bits));

            EXPECT_EQ(out_format, audio_format(2, to, bits));
            const kit::sound result = kit::from_pcm(converted, bits, to);
            EXPECT_NEAR(result.seconds(), source.seconds(), 0.007); // the longest filter's delay
            EXPECT_NEAR(kit::dominant_frequency(result.channel(0)), 440, 0.5);
            EXPECT_NEAR(kit::amplitude_at(result.channel(1), 1000), 0.5, 0.01);
        }
}

TEST_F(src_resampler, passes_the_target_rate_through_and_converts_whole_blocks_only) {
    const std::string pcm = kit::to_pcm(kit::noise(1));
    const audio_format at_target(2, 48000);
    int bytes = 0;
    EXPECT_EQ(tested->process(pcm.data(), 400, &bytes, &at_target, &out_format), pcm.data());
    EXPECT_EQ(bytes, 400);

    EXPECT_EQ(process(pcm.substr(0, 16380)), "");
    const std::string first = process(pcm.substr(16380, 4));
    EXPECT_NE(first, "");
    process(pcm.substr(0, 1000));
    // Without the reset, the 1000 bytes left over would begin the next block, and the output would
    // differ from first.
    tested->reset();
    EXPECT_TRUE(process(pcm.substr(0, 16384)) == first);
}

TEST_F(src_resampler, overshoot_is_clipped) {
    kit::sound step = kit::silence(0.2);
    std::fill(step.samples.begin() + 1000, step.samples.end(), 32767 / 32768.0);
    const kit::sound result = kit::from_pcm(process(kit::to_pcm(step)));
    // An overshoot that wrapped in 16 bits, from 32768 to -32768, would read as -1 and show up
    // here.
    EXPECT_GT(std::ranges::min(result.samples), -0.2);
    EXPECT_EQ(std::ranges::max(result.samples), 32767 / 32768.0);
}

TEST_F(src_resampler, yields_nothing_for_what_it_cannot_convert) {
    // Four blocks' worth, so an empty result below cannot come from waiting for more input.
    const std::string pcm(65536, 1);
    EXPECT_EQ(process(pcm, audio_format(2, 100)), "");
    EXPECT_EQ(process(pcm, audio_format(2, 44100, 8)), "");
    EXPECT_NE(process(pcm), "");
    tested->configure(48000, 5, 16384);
    EXPECT_EQ(process(pcm), "");
    EXPECT_STREQ(tested->get_modes()->name(5), L"");
}

} // namespace
