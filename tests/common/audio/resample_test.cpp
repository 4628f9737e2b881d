/*
 * Checks the streaming rate converter for tone quality, channel separation and the way it holds
 * input until a block is full. Both tests call it through process(), which copies the bytes out at
 * once, so a result depends neither on the input copy nor on the converter's memory.
 */
#include "common/audio/resample.h"
#include "tests/common/audio/tones.h"

#include <gmock/gmock.h>

using namespace testing;

namespace {

template <typename Sample>
std::vector<Sample> process(resample& converter, std::vector<Sample> samples, audio_format format, int out_rate) {
    // Neither 0 nor a size, so a null result whose count was never set fails the check below.
    int bytes = -1;
    const void* data = converter.process(samples.data(), bytes_of(samples), bytes, format, audio_format(2, out_rate));
    EXPECT_EQ(data == nullptr, bytes == 0);
    std::vector<Sample> result;
    append_bytes(result, data, bytes);
    return result;
}

TEST(resample, converts_each_channel_in_its_own_sample_type) {
    const audio_format format(2, 44100, 32, audio_format::ieee_float);
    const auto tone = sine(441.0 / 44100, 100 * 512, 0.5);
    resample converter;
    std::vector<float> output;
    for (size_t done = 0; done < tone.size(); done += 200) {
        std::vector<float> block;
        // A tone on the left and a constant on the right: any mixing of the channels would disturb
        // the fit or the last sample.
        for (size_t i = done; i < done + 200; ++i)
            block.insert(block.end(), {float(tone[i]), 1});
        std::ranges::copy(process(converter, block, format, 22050), std::back_inserter(output));
    }
    // Halving the rate turns 51200 frames into about 25600, which is also tone.size() / 2.
    EXPECT_NEAR(output.size() / 2, tone.size() / 2, 2);
    const sine_fit left = fit_sine(channel_of(output, 0, 2), 441.0 / 22050, 100);
    EXPECT_NEAR(left.amplitude, 0.5, 0.005);
    EXPECT_LT(left.residue, 0.01);
    EXPECT_EQ(output.back(), 1);
}

TEST(resample, waits_for_a_whole_block_and_drops_it_when_the_rate_changes) {
    const std::vector<int16_t> half_block(512, 100);
    resample converter;
    EXPECT_EQ(process(converter, half_block, audio_format(), 44100), half_block);
    EXPECT_THAT(process(converter, half_block, audio_format(), 32000), IsEmpty());
    // Had the 256 frames sent for 32000 been kept, this call would complete a block and return
    // output.
    EXPECT_THAT(process(converter, half_block, audio_format(), 48000), IsEmpty());
    // Two calls make 512 frames, and 512 * 48000 / 44100 is about 557; after init(512) one call of
    // 256 frames is enough and gives about 278.
    EXPECT_NEAR(process(converter, half_block, audio_format(), 48000).size() / 2, 557, 1);
    converter.init(512);
    EXPECT_NEAR(process(converter, half_block, audio_format(), 48000).size() / 2, 278, 1);
    EXPECT_THAT(process(converter, half_block, audio_format(2, 44100, 8), 48000), IsEmpty());
}

} // namespace
