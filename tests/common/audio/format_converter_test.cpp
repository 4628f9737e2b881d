/*
 * Feeds PCM through a format_converter and checks that 16-bit stereo comes out at the input's own
 * sample rate, for several sample types, channel counts and speaker masks. The tests go through
 * the fixture: configure() sets the input format and checks the announced output, then process()
 * sends in one buffer and copies out what comes back. The converter carries frames over from call
 * to call, so the order of calls matters and a new configure() has to clear them.
 */
#include "common/audio/int24.h"
#include "common/core/core.h"
#include "contracts/format_converter.h"
#include "tests/common/audio/tones.h"
#include "tests/kit/libraries.h"

#include <gmock/gmock.h>

using namespace testing;

namespace {

// The two halves of the cross-fade add up to between this and 1.
constexpr double least_weight = 0.99386;

class format_converter_test : public Test {
protected:
    void configure(audio_format format) {
        audio_format out;
        converter->configure(&format, &out);
        EXPECT_EQ(out, audio_format(2, format.samplerate, 16, audio_format::integer_pcm, 3));
        EXPECT_EQ(*converter->get_out_format(), out);
        EXPECT_EQ(*converter->get_in_format(), format);
    }

    template <typename Sample>
    std::vector<int16_t> process(const std::vector<Sample>& samples) {
        int bytes = -1;
        const void* data = converter->process(samples.data(), bytes_of(samples), &bytes);
        EXPECT_NE(data, nullptr) << "the converter's own buffer, empty or not";
        std::vector<int16_t> result;
        append_bytes(result, data, bytes);
        return result;
    }

    // Repeats the frame, and expects these levels once the lag has passed.
    template <typename Sample>
    void expect_mix(audio_format format, std::vector<Sample> frame, double left, double right) {
        SCOPED_TRACE(std::to_string(format.channels) + " channels, " + std::to_string(format.bits) + " bits");
        configure(format);
        std::vector<Sample> samples;
        for (int i = 0; i < 1024; ++i)
            samples.insert(samples.end(), frame.begin(), frame.end());
        auto result = process(samples);
        // Stops here on a short result, since the erase below needs at least 512 samples: 256
        // frames of lag times two channels.
        ASSERT_EQ(result.size(), 2048u);
        result.erase(result.begin(), result.begin() + 512);
        // The lower bound allows for the smallest cross-fade weight and for 1 lost in rounding, so
        // 7071.1 admits 7027 to 7071.
        EXPECT_THAT(channel_of(result, 0, 2), Each(AllOf(Le(left), Ge(left * least_weight - 1))));
        EXPECT_THAT(channel_of(result, 1, 2), Each(AllOf(Le(right), Ge(right * least_weight - 1))));
    }

    // Declared before the converter, so it is constructed before the lookup and destroyed after
    // the pointer.
    kit::loaded_libraries libraries;
    component_ptr<format_converter> converter = first_component<format_converter>();
};

TEST_F(format_converter_test, output_lags_by_256_frames_and_starts_afresh_when_configured) {
    // The first 512 outputs checked below have a tolerance of 0, so any 9999 that outlived
    // configure() would show.
    process(std::vector<int16_t>(1000, 9999));
    configure(audio_format());
    std::vector<int16_t> input;
    for (double sample : sine(0.01, 1280, 20000))
        input.insert(input.end(), {int16_t(sample), int16_t(-sample / 2)});

    EXPECT_THAT(process(std::vector(input.begin(), input.begin() + 200)), IsEmpty());
    // The 100 frames held back from the first call come out with this one: 2360 samples go in and
    // 2560 come out.
    const auto output = process(std::vector(input.begin() + 200, input.end()));
    ASSERT_EQ(output.size(), input.size());
    for (size_t i = 0; i < output.size(); ++i) {
        const int expected = i < 512 ? 0 : input[i - 512];
        ASSERT_NEAR(output[i], expected, std::ceil(std::abs(expected) * (1 - least_weight))) << i;
    }
}

TEST_F(format_converter_test, mixes_every_sample_type_and_layout_to_16_bit_stereo) {
    expect_mix<int16_t>(audio_format(1), {10000}, 7071.1, 7071.1);
    expect_mix<int24_t>(audio_format(2, 96000, 24), {int24_t(8388607), int24_t(0)}, 32767, 0);
    expect_mix<int32_t>(audio_format(2, 48000, 32), {0, 1 << 30}, 0, 16383.5);
    expect_mix<float>(audio_format(2, 48000, 32, audio_format::ieee_float), {1, 0.25}, 32767, 8191.75);
    // Each level doubles the one before, so a sum tells which channels went in: left 100 + 400 +
    // 800 + 1600 = 2900, right 200 + 400 + 800 + 3200 = 4600.
    expect_mix<int16_t>(audio_format(6), {100, 200, 400, 800, 1600, 3200}, 2900, 4600);
}

TEST_F(format_converter_test, a_layout_outside_the_table_is_folded_by_its_speakers) {
    auto masked = [](int channels, int mask, int bits = 16) {
        return audio_format(channels, 48000, bits, audio_format::integer_pcm, mask);
    };
    expect_mix<int16_t>(masked(6, 0x60F), {100, 200, 400, 800, 1600, 3200}, 2900, 4600);
    expect_mix<int16_t>(masked(8, 0), {100, 200, 400, 800, 1600, 3200, 6400, 12800}, 9300, 17400);
    expect_mix<int32_t>(masked(4, 0x603, 32), {0, 0, 1 << 30, 1 << 29}, 16383.5, 8191.75);
    expect_mix<int16_t>(masked(1, 0x1), {10000}, 7071.1, 7071.1);
    expect_mix<int16_t>(masked(1, 0x3), {10000}, 7071.1, 7071.1);
}

TEST_F(format_converter_test, what_cannot_be_read_yields_nothing) {
    configure(audio_format(2, 44100, 8));
    EXPECT_THAT(process(std::vector<char>(10000)), IsEmpty());
    configure(audio_format());
    // 1027 bytes are 256 frames of 4 bytes, which give 512 samples, and 3 bytes that make no
    // frame.
    EXPECT_THAT(process(std::vector<char>(1027)), SizeIs(512));
}

} // namespace
