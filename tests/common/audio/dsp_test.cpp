/*
 * Checks the conversions between packed integer samples and floating-point ones at the edges of
 * their ranges. The float and double paths share one set of expectations through written, which
 * picks the function by the type of its input. Writing and appending saturate, the plain convert
 * functions do not, and reading leaves integers at their own magnitude.
 */
#include "common/audio/dsp.h"
#include "tests/common/audio/tones.h"

#include <gmock/gmock.h>

#include <numeric>

using namespace testing;

namespace {

template <typename Sample, typename Real>
std::vector<double> written(int index, std::vector<Real> values) {
    std::vector<Sample> samples(values.size());
    if constexpr (std::is_same_v<Real, float>)
        dsp::write_audio_chunk(index, values.data(), samples.data(), bytes_of(samples));
    else
        dsp::write_audio_chunk_64(index, values.data(), samples.data(), bytes_of(samples));
    return channel_of(samples, 0, 1);
}

template <typename Real>
void expect_rounding_and_saturation() {
    // The halves show rounding to even: 2.5 becomes 2, 3.5 becomes 4. 32767.5 rounds to 32768,
    // which only 16 bits must cut to 32767. NaN ends at the lowest value.
    const std::vector<Real> values{2.5, 3.5, -0.5, 32767.5, 1e12, -1e12, INFINITY, NAN};
    EXPECT_THAT(written<int16_t>(sample_int16, values), ElementsAre(2, 4, 0, 32767, 32767, -32768, 32767, -32768));
    EXPECT_THAT(written<int24_t>(sample_int24, values),
                ElementsAre(2, 4, 0, 32768, 8388607, -8388608, 8388607, -8388608));
    EXPECT_THAT(written<int32_t>(sample_int32, values),
                ElementsAre(2, 4, 0, 32768, INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN));
    // Floats are limited to the range from -1 to 1 instead, so just -0.5 passes unchanged.
    EXPECT_THAT(written<float>(sample_float, values), ElementsAre(1, 1, -0.5, 1, 1, -1, 1, -1));
}

TEST(dsp, writing_rounds_ties_to_even_and_saturates) {
    expect_rounding_and_saturation<float>();
    expect_rounding_and_saturation<double>();
}

TEST(dsp, reading_keeps_the_magnitude_and_takes_whole_samples_only) {
    // Seven bytes hold three 16-bit samples, two of 24 bits or one of 32 bits, each with an
    // incomplete sample left over. As 16 bits they read 0xFFFF, 0x007F and 0x8000.
    alignas(4) const uint8_t bytes[] = {0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x80, 0x01};
    auto read = [&](int index, int expected_result) {
        // Entries still at 9 afterwards were not written.
        std::vector<float> values(4, 9);
        EXPECT_EQ(dsp::read_audio_chunk(index, bytes, values.data(), sizeof bytes), expected_result);
        return values;
    };
    EXPECT_THAT(read(sample_int16, 2), ElementsAre(-1, 127, -32768, 9));
    EXPECT_THAT(read(sample_int24, 3), ElementsAre(8388607, -8388608, 9, 9));
    EXPECT_THAT(read(sample_int32, 4), ElementsAre(0x7FFFFF, 9, 9, 9));
    EXPECT_THAT(read(sample_none, 7), Each(9));
}

TEST(dsp, every_24_bit_sample_survives_floats_and_32_bit_ones_survive_doubles) {
    std::vector<int24_t> all;
    for (int32_t value = -8388608; value <= 8388607; ++value)
        all.emplace_back(value);
    // A float has 24 significant bits, just enough for each of these values. INT32_MAX below needs
    // 31 and therefore a double.
    std::vector<float> floats(all.size());
    std::vector<int24_t> back(all.size());
    dsp::read_audio_chunk(sample_int24, all.data(), floats.data(), bytes_of(all));
    dsp::write_audio_chunk(sample_int24, floats.data(), back.data(), bytes_of(back));
    // A plain comparison keeps a failure from printing the contents of 16 million samples.
    EXPECT_TRUE(back == all);

    const std::vector<int32_t> wide{INT32_MAX, INT32_MIN, 123456789};
    std::vector<double> doubles(wide.size());
    dsp::read_audio_chunk_64(sample_int32, wide.data(), doubles.data(), bytes_of(wide));
    EXPECT_THAT(written<int32_t>(sample_int32, doubles), ElementsAreArray(wide));
}

TEST(dsp, conversions_without_clipping_wrap) {
    // 32768 keeps its low 16 bits and turns into -32768. 3e9 exceeds 32 bits and gives INT32_MIN,
    // not its remainder.
    const float floats[] = {32768, 3e9f};
    // This is 2 to the power 32 plus 5, so the low 32 bits are 5.
    const double beyond_32_bits = 4294967301.0;
    int16_t narrow;
    int32_t wide;
    dsp::convert_32_to_16(floats, &narrow, 1);
    EXPECT_EQ(narrow, -32768);
    dsp::convert_32_to_32(floats + 1, &wide, 1);
    EXPECT_EQ(wide, INT32_MIN);
    dsp::convert_64_to_32(&beyond_32_bits, &wide, 1);
    EXPECT_EQ(wide, 5);
}

TEST(dsp, appending_as_16_bits_maps_full_scale_onto_full_scale) {
    const std::vector<int24_t> packed{int24_t(8388607), int24_t(-4194304)};
    const std::vector<int32_t> wide{INT32_MAX};
    const std::vector<float> floats{1, -2};
    std::vector<int16_t> result;
    // The three calls share one vector, so each must append behind the last. 24-bit samples lose 8
    // bits: -4194304 / 256 is -16384.
    dsp::append_as_16(sample_int24, packed.data(), bytes_of(packed), result);
    dsp::append_as_16(sample_int32, wide.data(), bytes_of(wide), result);
    dsp::append_as_16(sample_float, floats.data(), bytes_of(floats), result);
    EXPECT_THAT(result, ElementsAre(32767, -16384, 32767, 32767, -32768));

    std::vector<int16_t> all(65536), copy;
    // Counts through the whole 16-bit range, each value of which must come through unchanged.
    std::iota(all.begin(), all.end(), int16_t(-32768));
    dsp::append_as_16(sample_int16, all.data(), bytes_of(all), copy);
    EXPECT_TRUE(copy == all);
}

} // namespace
