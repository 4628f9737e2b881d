/*
 * Checks the conversion between sample types and the noise that the dither types add on the way.
 * Each test passes its samples through converted, which makes a new dither for the call and
 * returns the result as doubles. Exact values are compared where no noise may appear, averages and
 * spectra where it must.
 */
#include "common/audio/dither.h"
#include "common/audio/sample_type.h"
#include "tests/common/audio/tones.h"

#include <gmock/gmock.h>

#include <numeric>

using namespace testing;

namespace {

template <typename Sample>
constexpr int index_of = std::is_same_v<Sample, float> ? sample_float : int(sizeof(Sample)) - 2;

template <typename To, typename From>
std::vector<double> converted(const std::vector<From>& source, dither::dither_type type = dither::dither_none,
                              unsigned stride = 1) {
    // Only every stride-th source sample is converted, so the result is shorter by that factor.
    std::vector<To> result(source.size() / stride);
    dither().apply(type, source.data(), index_of<From>, result.data(), index_of<To>, unsigned(result.size()), stride);
    return channel_of(result, 0, 1);
}

TEST(dither, full_scale_maps_onto_full_scale) {
    const std::vector<float> floats{1, -1, 0, 2};
    EXPECT_THAT(converted<int16_t>(floats), ElementsAre(32767, -32768, 0, 32767));
    EXPECT_THAT(converted<int32_t>(floats), ElementsAre(INT32_MAX, INT32_MIN, 0, INT32_MAX));
    EXPECT_THAT(converted<float>(floats), ElementsAre(1, -1, 0, 1));
    // The integer range is centred on -0.5, so 0 becomes 0.5 / 32767.5, or 1.5259e-05, and both
    // ends reach full scale exactly.
    EXPECT_THAT(converted<float>(std::vector<int16_t>{-32768, 32767, 0}), ElementsAre(-1, 1, 1.5259022e-05f));
    EXPECT_THAT(converted<int16_t>(std::vector{int24_t(-8388608), int24_t(8388607)}), ElementsAre(-32768, 32767));
}

TEST(dither, widening_keeps_the_level_and_adds_no_noise) {
    const std::vector<int16_t> stereo{1000, 1, -32768, 1};
    // A stride of 2 picks 1000 and -32768. Shaped dither is asked for, yet the results must be
    // exact: 1000 * 256 is 256000 and 1000 * 65536 is 65536000.
    EXPECT_THAT(converted<int16_t>(stereo, dither::dither_shaped, 2), ElementsAre(1000, -32768));
    EXPECT_THAT(converted<int24_t>(stereo, dither::dither_shaped, 2), ElementsAre(256000, -8388608));
    EXPECT_THAT(converted<int32_t>(stereo, dither::dither_shaped, 2), ElementsAre(65536000, INT32_MIN));
    EXPECT_THAT(converted<int32_t>(std::vector{int24_t(-1000)}), ElementsAre(-256000));
}

TEST(dither, noise_preserves_a_level_between_two_steps) {
    // The level is 10.25 half-range steps, which the offset of the integer range turns into 9.75.
    // Undithered, each sample rounds to 10, and only noise lets the average show the fraction.
    const std::vector<float> level(100000, 10.25f / 32767.5f);
    const std::pair<dither::dither_type, double> means[] = {{dither::dither_none, 10},
                                                            {dither::dither_rectangle, 9.75},
                                                            {dither::dither_triangle, 10.25},
                                                            {dither::dither_shaped, 10.25}};
    for (auto [type, mean] : means) {
        const auto result = converted<int16_t>(level, type);
        EXPECT_NEAR(std::reduce(result.begin(), result.end()) / result.size(), mean, 0.01) << type;
    }
}

TEST(dither, shaping_moves_noise_from_where_the_ear_is_keenest_to_the_top) {
    auto noise_db_near = [](dither::dither_type type, double hertz) {
        const auto noise = converted<int16_t>(std::vector<float>(20000, 0.1f / 32767.5f), type);
        std::vector<double> amplitudes;
        // A single frequency of a noise varies too much, so a hundred of them, 5 Hz apart, are
        // combined.
        for (int offset = -250; offset < 250; offset += 5)
            amplitudes.push_back(fit_sine(noise, (hertz + offset) / 44100, 0).amplitude);
        return decibels(amplitude_of(amplitudes));
    };
    EXPECT_LT(noise_db_near(dither::dither_shaped, 4000), noise_db_near(dither::dither_triangle, 4000) - 10);
    EXPECT_GT(noise_db_near(dither::dither_shaped, 20000), noise_db_near(dither::dither_triangle, 20000) + 10);
}

TEST(dither, channels_get_different_noise_and_recover_from_a_bad_sample) {
    std::vector<float> source(1000, 0);
    // Shaping feeds the error of a sample into later ones, so an unhandled NaN would spoil the
    // rest of the block. The first result itself is not judged.
    source[0] = NAN;
    const auto left = converted<int16_t>(source, dither::dither_shaped);
    // The source is the same and both calls start with a new dither, so only the noise can differ.
    EXPECT_NE(left, converted<int16_t>(source, dither::dither_shaped));
    EXPECT_THAT(std::vector(left.begin() + 1, left.end()), Each(DoubleNear(0, 25)));
}

} // namespace
