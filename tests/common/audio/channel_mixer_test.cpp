/*
 * Checks the path from a channel layout through the mix matrix to the mixed samples, and the
 * low-pass filter beside it. The matrix tests set layouts and controls on a mixer, let routes
 * build the matrix and compare it as text. The level tests push constant blocks through
 * mix_constant, where the gain carries over from one call to the next, so their order matters.
 */
#include "common/audio/channel_mixer.h"
#include "common/audio/lowpass_filter.h"
#include "tests/common/audio/tones.h"

#include <gmock/gmock.h>

#include <sstream>

using namespace testing;

namespace {

TEST(channel_layout, every_row_comes_back_from_its_format) {
    for (int row = 0; row < layout_count; ++row) {
        // The second argument cycles through 0 to 3, so that neighbouring rows also differ in
        // their sample type.
        const channel_layout layout = make_channel_layout(row, row % 4);
        audio_format format;
        channel_layout found;
        ASSERT_TRUE(format_from_layout(layout, format, 48000) && layout_from_format(format, found)) << row;
        // A stereo row comes back as the row that lies layout_stereo places lower, so that
        // distance is added before comparing. The remainder by layout_lfe applies this to the row
        // with an LFE channel too.
        found.layout += row % layout_lfe == layout_stereo ? layout_stereo : 0; // dual mono has the same speakers
        EXPECT_EQ(found, layout) << row;
    }
    audio_format format;
    format_from_layout(make_channel_layout(layout_5_1, sample_int24), format, 48000);
    EXPECT_EQ(format, audio_format(6, 48000, 24, audio_format::integer_pcm, 0x3F));
}

TEST(channel_layout, a_format_without_a_row_leaves_the_record_alone) {
    // Mask 0x60F does have six bits for its six channels, but it holds 0x600 where the 5.1 row has
    // 0x30. Mask 0x3 names two speakers for a single channel.
    for (auto [channels, mask] : {std::pair{7, 0}, {0, 0}, {6, 0x60F}, {1, 0x3}}) {
        channel_layout layout;
        EXPECT_FALSE(layout_from_format(audio_format(channels, 44100, 24, audio_format::integer_pcm, mask), layout));
        EXPECT_EQ(layout, channel_layout());
    }
}

// The entries that are not zero, as "input>output gain".
std::string routes(channel_mixer& mixer, int from, int to, int encoding = encoding_none, bool normalise = false) {
    mixer.in_layout = make_channel_layout(from, sample_int16);
    mixer.out_layout = make_channel_layout(to, sample_int16, encoding);
    mixer.build_mix_matrix(normalise);
    const char* names[] = {"L", "C", "R", "SL", "SR", "LFE"};
    std::ostringstream text;
    text.precision(3);
    // Outputs form the outer loop, so the text lists together what flows into one output, although
    // the matrix is indexed by input first. Entries for speakers outside either layout are
    // skipped, whatever they hold.
    for (int out = 0; out < speaker_count; ++out)
        for (int in = 0; in < speaker_count; ++in)
            if (mixer.matrix[in][out] != 0 && mixer.in_layout.has(in) && mixer.out_layout.has(out))
                text << (text.tellp() ? ", " : "") << names[in] << '>' << names[out] << ' ' << mixer.matrix[in][out];
    return text.str();
}

TEST(mix_matrix, routes_what_the_output_lacks_to_the_nearest_speakers) {
    channel_mixer mixer;
    EXPECT_EQ(routes(mixer, layout_stereo, layout_stereo), "L>L 1, R>R 1");
    // 0.707 is the square root of a half, so the two copies together carry the power of the one
    // input.
    EXPECT_EQ(routes(mixer, layout_mono, layout_stereo), "C>L 0.707, C>R 0.707");
    EXPECT_EQ(routes(mixer, layout_5_1, layout_stereo), "L>L 1, C>L 1, SL>L 1, LFE>L 1, C>R 1, R>R 1, SR>R 1, LFE>R 1");
    // The centre gets 1.41, twice 0.707, which is what its gain of 1 in both stereo sides comes to
    // when each side is folded in at 0.707.
    EXPECT_EQ(routes(mixer, layout_5_1, layout_mono),
              "L>C 0.707, C>C 1.41, R>C 0.707, SL>C 0.707, SR>C 0.707, LFE>C 1");
    EXPECT_EQ(routes(mixer, layout_2_front_1_rear, layout_quad), "L>L 1, R>R 1, SL>SL 0.707, SL>SR 0.707");
    EXPECT_EQ(routes(mixer, layout_quad, layout_2_front_1_rear), "L>L 1, R>R 1, SL>SL 0.707, SR>SL 0.707");
    // Unscaled, L and SL would add up to a gain of 2 in one output, so normalising halves each of
    // them.
    EXPECT_EQ(routes(mixer, layout_quad, layout_stereo, encoding_none, true), "L>L 0.5, SL>L 0.5, R>R 0.5, SR>R 0.5");
}

TEST(mix_matrix, encodes_surround_into_the_phase_of_a_pair) {
    channel_mixer mixer;
    // The squares of 0.866 and 0.5 add up to 1, so each surround keeps its power, while the
    // opposite signs in L and R mark it as surround.
    EXPECT_EQ(routes(mixer, layout_3_front_2_rear, layout_stereo, encoding_stereo_surround),
              "L>L 1, C>L 0.707, SL>L -0.866, SR>L -0.5, C>R 0.707, R>R 1, SL>R 0.5, SR>R 0.866");
    EXPECT_EQ(routes(mixer, layout_quad, layout_stereo, encoding_mono_surround),
              "L>L 1, SL>L -1, SR>L -1, R>R 1, SL>R 1, SR>R 1");
}

TEST(mix_matrix, stereo_controls_act_on_the_sum_and_the_difference) {
    channel_mixer mixer;
    EXPECT_EQ(routes(mixer, layout_stereo, layout_5_1),
              "L>L 1, L>C 0.707, R>C 0.707, R>R 1, L>SL 0.5, R>SL -0.5, L>SR -0.5, R>SR 0.5");
    mixer.centre_level = 0;
    mixer.surround_level = 0.5;
    // The sum is muted and half the difference is halved again: L becomes 0.5 * (L - R) / 2, which
    // is 0.25 L - 0.25 R.
    EXPECT_EQ(routes(mixer, layout_stereo, layout_stereo), "L>L 0.25, R>L -0.25, L>R -0.25, R>R 0.25");
    mixer.stereo_mid_control = false;
    // The sum now passes at full level: (L + R) / 2 + 0.5 * (L - R) / 2 gives 0.75 L + 0.25 R.
    EXPECT_EQ(routes(mixer, layout_stereo, layout_stereo), "L>L 0.75, R>L 0.25, L>R 0.25, R>R 0.75");
    mixer.stereo_side_control = false;
    // With both controls off, nothing is derived for the centre and the surrounds.
    EXPECT_EQ(routes(mixer, layout_stereo, layout_5_1), "L>L 1, R>R 1");
}

// What becomes of a block that holds one value throughout.
float mix_constant(channel_mixer& mixer, float value) {
    std::vector<float> block(speaker_count * channel_mixer::block_samples, value);
    mixer.mix(block.data());
    // The value is read from beyond the first block_samples entries, so a mix that handled only
    // those would be noticed.
    return block[channel_mixer::block_samples + 7];
}

TEST(channel_mixer, gain_falls_at_an_overload_and_recovers_at_its_release_rate) {
    channel_mixer mixer;
    mixer.in_gains.fill(2);
    // The input gain makes 60000 of 30000, so the gain drops at once to 32767 / 60000, about
    // 0.546. Both level meters show the 60000, as measured before that reduction.
    EXPECT_FLOAT_EQ(mix_constant(mixer, 30000), 32767);
    EXPECT_FLOAT_EQ(mixer.gain, 32767 / 60000.0f);
    EXPECT_FLOAT_EQ(mixer.in_levels[speaker_right], 60000 / 32767.0f);
    EXPECT_FLOAT_EQ(mixer.out_levels[speaker_right], 60000 / 32767.0f);
    // 3000 * 2 * 0.546 is 3276.7, and one block of release raises the gain by the factor 1.03118.
    EXPECT_NEAR(mix_constant(mixer, 3000), 3276.7 * 1.03118, 0.05);

    mixer.gain_hold = true;
    EXPECT_NEAR(mix_constant(mixer, 3000), 3276.7 * 1.03118, 0.05);
    mixer.gain_hold = false;
    // From 0.546 the gain needs about 20 steps of 1.03118 to reach 1, so 30 blocks are enough, and
    // it must stop exactly at master.
    for (int block = 0; block < 30; ++block)
        mix_constant(mixer, 3000);
    EXPECT_EQ(mixer.gain, mixer.master);
}

TEST(channel_mixer, clips_what_the_gain_control_leaves) {
    channel_mixer mixer;
    mixer.in_layout = make_channel_layout(layout_stereo, sample_float);
    EXPECT_EQ(mix_constant(mixer, 0.5), 16383.5);
    // Fitting -20 would take a gain of 0.05, but the gain stops at 0.1. That leaves -2 times full
    // scale, which is clipped.
    EXPECT_EQ(mix_constant(mixer, -20), -32767);
    EXPECT_FLOAT_EQ(mixer.gain, 0.1f);

    mixer.reset_levels();
    mixer.auto_gain = false;
    EXPECT_EQ(mix_constant(mixer, 2), 32767);
    EXPECT_EQ(mixer.gain, 1);
}

TEST(channel_mixer, compression_is_unharmed_by_long_digital_silence) {
    // The tone level used below, 327.67, is 0.01 of full scale. The expected gains are 10 to the
    // power 0.8 and to the power -0.8, so the two settings move it 16 dB up and 16 dB down.
    for (auto [power, gain] : {std::pair{10.0f, 6.3096}, {0.1f, 0.15849}}) {
        channel_mixer mixer;
        mixer.compress = true;
        mixer.compress_power = power;
        // A measured level that decays to zero could turn the gain infinite or NaN, and that would
        // persist into the blocks that follow.
        for (int block = 0; block < 5000; ++block)
            ASSERT_EQ(mix_constant(mixer, 0), 0);
        for (int block = 0; block < 100; ++block)
            mix_constant(mixer, 327.67f);
        EXPECT_NEAR(mix_constant(mixer, 327.67f), 327.67 * gain, 0.1);
    }
}

TEST(lowpass_filter, keeps_the_bass_only_and_limits_it_to_the_sample_range) {
    auto filtered = [](double hertz, double amplitude) {
        const auto tone = sine(hertz / 48000, 48000, amplitude);
        std::vector<float> samples(tone.begin(), tone.end());
        lowpass_filter filter;
        filter.setup(120, 0.9f, 48000);
        for (size_t done = 0; done < samples.size(); done += 480)
            filter.run(&samples[done], 480, channel_layout());
        return channel_of(samples, 0, 1);
    };
    // The fit starts at sample 9600, after 0.2 seconds, when the filter has settled.
    EXPECT_NEAR(fit_sine(filtered(10, 1), 10.0 / 48000, 9600).amplitude, 1, 0.01);
    EXPECT_NEAR(fit_sine(filtered(120, 1), 120.0 / 48000, 9600).amplitude, 0.9, 0.01);
    // One decade above the corner a second-order low-pass is down by 40 dB.
    EXPECT_NEAR(decibels(fit_sine(filtered(1200, 1), 1200.0 / 48000, 9600).amplitude), -40, 0.5);
    EXPECT_EQ(std::ranges::max(filtered(10, 40000)), 32767);
}

} // namespace
