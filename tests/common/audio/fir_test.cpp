/*
 * Checks the FIR resampler from the inside out: first the Fourier transform, then the converter,
 * then the resampler component that wraps it. Converters are fed tones and silence, and
 * take_output drains what they have ready. A sine fitted to that output separates the wanted tone
 * from the residue. The conversion tests run once in the fast quality and once in the best. Input
 * gathers until a block is complete, so several tests count frames exactly.
 */
#include "common/audio/find_resampler.h"
#include "common/audio/fir/fir_converter.h"
#include "common/audio/fir/real_fft.h"
#include "common/audio/int24.h"
#include "tests/common/audio/tones.h"
#include "tests/kit/files.h"
#include "tests/kit/libraries.h"
#include "tests/kit/tools.h"

#include <gmock/gmock.h>

#include <random>

using namespace testing;

namespace {

std::wstring float_file(const std::vector<float>& values) {
    auto path = kit::unique_temp_path(L"f32");
    // The raw bytes are what np.fromfile expects, without any header.
    kit::write_file(path, {reinterpret_cast<const char*>(values.data()), values.size() * sizeof(float)});
    return path;
}

TEST(real_fft, agrees_with_numpy_and_comes_back_scaled_by_half_its_length) {
    // The fixed seed gives the same signals in each run.
    std::mt19937 random(1);
    for (int n : {32, 64, 128, 2048, 16384, 32768}) {
        std::vector<float> signal(n);
        std::ranges::generate(signal, [&] { return std::uniform_real_distribution<float>(-1, 1)(random); });
        real_fft fft(n);
        std::vector<float> data = signal;
        fft.forward(data.data());

        // The transform is the conjugate of numpy's. Its n / 2 + 1 bins fit into n floats because
        // the first and the last are real: the last takes the place of the first one's zero
        // imaginary part. The error is relative to the largest value.
        const std::string error = kit::python(R"(
import numpy as np
signal, ours = (np.fromfile(path, np.float32).astype(float) for path in sys.argv[1:])
bins = np.conj(np.fft.rfft(signal))
packed = bins[:-1].copy().view(float)
packed[1] = bins[-1].real
print(np.abs(ours - packed).max() / np.abs(packed).max()))",
                                              {float_file(signal), float_file(data)});
        EXPECT_LT(std::stod(error), 1e-6) << n;

        // A forward and an inverse transform together multiply by n / 2, which the loop divides
        // out.
        fft.inverse(data.data());
        for (float& value : data)
            value /= n / 2;
        EXPECT_THAT(data, Pointwise(FloatNear(2e-6), signal)) << n;
    }
}

std::vector<double> take_output(fir_converter& converter) {
    // The samples are copied before the converter's buffer is cleared, so a later call returns
    // only what came after.
    std::vector<double> output(converter.output_data(), converter.output_data() + converter.available());
    converter.clear_output();
    return output;
}

// The steady response to a tone of amplitude 1 begins at this output frame.
constexpr size_t settled = 6000;

std::vector<double> convert_tone(const fir_params& params, double hertz) {
    auto converter = create_fir_converter(params);
    // The input is as long as 30000 output frames last: 27562 frames from 44100 to 48000. The
    // converter is not finished, so its last frames stay inside, well behind the part that is
    // measured.
    const auto tone = sine(hertz / params.in_rate, size_t(30000.0 * params.in_rate / params.out_rate));
    converter->feed(tone.data(), int(tone.size()));
    return take_output(*converter);
}

class fir_conversion : public TestWithParam<bool> {
protected:
    static constexpr std::pair<int, int> rate_pairs[] = {{44100, 48000}, {22050, 44100}, {32000, 44100},
                                                         {44100, 96000}, {8000, 44100},  {48000, 44100},
                                                         {96000, 44100}, {96000, 48000}, {44100, 32000}};
    bool fast = GetParam();
    // The fast quality is allowed a weaker stop band and a pass band that ends earlier.
    double stop_band_db = fast ? -96 : -120;
    // How near to half the lower rate the pass band reaches.
    double edge_hz = fast ? 1800 : 200;
};

// The residue holds all images and aliases of the tone together, and the rounding noise.
TEST_P(fir_conversion, passes_tones_unchanged_and_keeps_their_images_in_the_stop_band) {
    for (auto [from, to] : rate_pairs) {
        double worst = -999;
        for (int step = 1; step <= 24; ++step) {
            // Spreads 24 tones evenly up to the edge. From 44100 to 48000 in the best quality,
            // that is 21850 Hz in steps of about 910 Hz.
            const double hertz = (std::min(from, to) / 2 - edge_hz) * step / 24;
            const sine_fit fit = fit_sine(convert_tone({from, to, 1, fast}, hertz), hertz / to, settled);
            EXPECT_NEAR(decibels(fit.amplitude), 0, 0.001) << from << " to " << to << " at " << hertz;
            worst = std::max(worst, decibels(fit.residue));
        }
        printf("%d to %d: images at %.1f dB\n", from, to, worst);
        EXPECT_LT(worst, stop_band_db) << from << " to " << to;
    }
}

TEST_P(fir_conversion, removes_what_the_lower_rate_cannot_hold) {
    for (auto [from, to] : rate_pairs) {
        // When the rate rises, the output can hold each frequency of the input, so there is
        // nothing to remove.
        if (from < to)
            continue;
        double worst = -999;
        // Densest next to the edge, where the filter leaks most.
        for (double above = 0.5; to / 2 + above < from / 2; above *= 1.25) {
            // The tone lies above half the output rate, so whatever remains once the output has
            // settled is an alias. From 96000 to 44100 the distances grow from 0.5 Hz to below
            // 25950 Hz in 49 tones.
            const auto output = convert_tone({from, to, 1, fast}, to / 2 + above);
            worst = std::max(worst, decibels(amplitude_of(std::span(output).subspan(settled))));
        }
        printf("%d to %d: aliases at %.1f dB\n", from, to, worst);
        EXPECT_LT(worst, stop_band_db) << from << " to " << to;
    }
}

TEST_P(fir_conversion, output_is_aligned_with_the_input_and_ends_with_it_however_it_is_fed) {
    for (auto [from, to] : rate_pairs) {
        SCOPED_TRACE(std::to_string(from) + " to " + std::to_string(to));
        constexpr int frames = 40001;
        std::vector<double> stereo;
        // The left channel stays silent, so that any leak between the channels shows in it.
        for (double sample : sine(100.0 / from, frames))
            stereo.insert(stereo.end(), {0, sample});

        auto at_once = create_fir_converter({from, to, 2, fast}), in_pieces = create_fir_converter({from, to, 2, fast});
        at_once->feed(stereo.data(), int(stereo.size()));
        at_once->finish();
        // 777 is odd, so the pieces also split a stereo frame between two calls.
        for (int done = 0; done < 2 * frames; done += 777)
            in_pieces->feed(&stereo[done], std::min(777, 2 * frames - done));
        in_pieces->finish();

        const auto output = take_output(*at_once);
        EXPECT_TRUE(output == take_output(*in_pieces));
        // From 44100 to 48000 this is 43538 + 2 frames. The product needs 64 bits, as 40001 *
        // 96000 is beyond the range of an int.
        EXPECT_EQ(output.size() / 2, int64_t(frames) * to / from + 2);
        EXPECT_EQ(amplitude_of(channel_of(output, 0, 2)), 0);
        const sine_fit fit = fit_sine(channel_of(output, 1, 2), 100.0 / to, 0);
        // The delay is counted in output frames. The limit is two frames of the slower of the two
        // rates when going up, and two output frames when going down.
        EXPECT_NEAR(fit.delay, 0, 2.0 * std::max(to, from) / from);
        EXPECT_LT(fit.residue, 0.02);
    }
}

INSTANTIATE_TEST_SUITE_P(quality, fir_conversion, Bool(), [](auto info) { return info.param ? "fast" : "best"; });

TEST(fir_converter, yields_nothing_before_its_first_block_is_complete) {
    // Each number is the count of input frames that completes the first block for these
    // parameters.
    const std::pair<fir_params, int> first_blocks[] = {
        {{44100, 48000, 1, false}, 2512}, {{44100, 48000, 1, true}, 317},   {{22050, 44100, 1, false}, 4105},
        {{32000, 44100, 1, false}, 2977}, {{44100, 96000, 1, false}, 2510}, {{48000, 44100, 1, false}, 2731},
        {{48000, 44100, 1, true}, 342},   {{96000, 44100, 1, false}, 5462}, {{96000, 48000, 1, false}, 8192}};
    for (auto [params, frames] : first_blocks) {
        auto converter = create_fir_converter(params);
        const std::vector<double> silence(frames);
        // One frame short, the converter must hold back all of it and report it as pending: 2511
        // frames at 44100 Hz are about 0.057 seconds.
        converter->feed(silence.data(), frames - 1);
        EXPECT_EQ(converter->available(), 0) << frames;
        EXPECT_DOUBLE_EQ(converter->pending_seconds(), (frames - 1.0) / params.in_rate);
        converter->feed(silence.data(), 1);
        EXPECT_GT(converter->available(), 0) << frames;
    }
}

TEST(fir_converter, refuses_rates_that_it_cannot_convert) {
    // Besides unsuitable pairs of rates, the list holds equal rates, a zero, a negative rate and
    // zero channels. A refusal is an empty pointer, not an exception.
    const fir_params refused[] = {{35000, 48000, 2}, {48000, 35000, 2},      {44100, 44100, 2}, {0, 44100, 2},
                                  {44100, -1, 2},    {2000000000, 50000, 2}, {96001, 48000, 2}, {44100, 48000, 0}};
    for (const fir_params& params : refused)
        EXPECT_FALSE(create_fir_converter(params)) << params.in_rate << " to " << params.out_rate;
}

class fir_resampler_test : public Test {
protected:
    template <typename Sample>
    std::vector<Sample> process(const std::vector<Sample>& samples, audio_format format) {
        int bytes = -1;
        const void* data = fir->process(samples.data(), bytes_of(samples), &bytes, &format, &out);
        // A null answer and a count of zero must go together.
        EXPECT_EQ(data == nullptr, bytes == 0);
        std::vector<Sample> result;
        // The output is copied at once, so the caller does not depend on the resampler's buffer
        // after the next call.
        append_bytes(result, data, bytes);
        return result;
    }

    // Declared first and so destroyed last, after the resampler that comes from these libraries.
    kit::loaded_libraries libraries;
    component_ptr<resampler> fir = find_resampler(L"fir");
    audio_format out;
};

TEST_F(fir_resampler_test, lists_its_modes_and_passes_audio_of_the_right_rate_through) {
    ASSERT_EQ(fir->get_modes()->count(), 2);
    EXPECT_STREQ(fir->get_modes()->name(1), L"Fast Quality");
    // An index past the last mode gives an empty name, not null.
    EXPECT_STREQ(fir->get_modes()->name(2), L"");

    const audio_format format(6, 48000, 24, audio_format::integer_pcm, 0x3F);
    // One frame of six channels with 3 bytes each.
    const char block[18] = {};
    int bytes = 0;
    // At the right rate the answer is the caller's own block, not a copy.
    EXPECT_EQ(fir->process(block, sizeof block, &bytes, &format, &out), block);
    EXPECT_EQ(bytes, 18);
    EXPECT_EQ(out, format);
}

TEST_F(fir_resampler_test, small_blocks_yield_far_larger_ones_in_their_own_sample_type) {
    fir->configure(96000, 0, 512);
    std::vector<int24_t> output;
    // 16 frames at 8000 Hz become 192 at 96000 Hz. The 16000 frames in all could give 192000, and
    // what the converter still holds at the end accounts for the lower limit below.
    for (int block = 0; block < 1000; ++block)
        std::ranges::copy(process(std::vector(16, int24_t(-1000000)), audio_format(1, 8000, 24)),
                          std::back_inserter(output));
    EXPECT_EQ(out, audio_format(1, 96000, 24));
    ASSERT_GT(output.size(), 170000u);
    // The first 5000 samples are left out, as the filter is still responding to the sudden start
    // there.
    EXPECT_THAT(channel_of(std::vector(output.begin() + 5000, output.end()), 0, 1), Each(DoubleNear(-1000000, 3)));
}

TEST_F(fir_resampler_test, overshoot_is_clipped_not_wrapped) {
    const auto integers = process(std::vector<int16_t>(20000, 32767), audio_format(1));
    // The sudden start makes the filter overshoot full scale. A wrapped sample would turn negative
    // and fall far below 25000. The first five samples belong to the rise.
    EXPECT_THAT(std::vector(integers.begin() + 5, integers.end()), Each(Gt(25000)));
    const auto floats = process(std::vector<float>(20000, 1), audio_format(1, 44100, 32, audio_format::ieee_float));
    EXPECT_EQ(std::ranges::max(floats), 1);
}

TEST_F(fir_resampler_test, keeps_gathered_audio_unless_something_that_matters_changes) {
    // 2000 frames are fewer than the 2512 that this pair of rates needs, but twice as many are
    // enough. Output after the second block thus proves that the first was kept.
    const std::vector<int16_t> most_of_a_block(2 * 2000);
    auto keeps_audio = [&](auto change, audio_format later = audio_format()) {
        // The reset matters as well, since configuring with unchanged values keeps the gathered
        // audio.
        fir->configure(48000, 0, 16384);
        fir->reset();
        EXPECT_THAT(process(most_of_a_block, audio_format()), IsEmpty());
        change();
        return !process(most_of_a_block, later).empty();
    };
    EXPECT_TRUE(keeps_audio([&] { fir->configure(48000, 0, 16384); }));
    // A block that already has the output rate is passed through and must not disturb what is
    // gathered.
    EXPECT_TRUE(keeps_audio([&] { process(most_of_a_block, audio_format(2, 48000)); }));
    // Only the speaker mask differs, which does not affect the samples but must reach the output
    // format.
    EXPECT_TRUE(keeps_audio([] {}, audio_format(2, 44100, 16, audio_format::integer_pcm, 3)));
    EXPECT_EQ(out.mask, 3);
    EXPECT_FALSE(keeps_audio([&] { fir->configure(48000, 0, 512); }));
    EXPECT_FALSE(keeps_audio([&] { fir->reset(); }));
    // As 32-bit samples the same bytes make 1000 frames. With the first 2000 still there, they
    // would complete a block.
    EXPECT_FALSE(keeps_audio([] {}, audio_format(2, 44100, 32)));
}

TEST_F(fir_resampler_test, yields_nothing_for_a_refused_rate_or_sample_width) {
    // 50000 stereo frames are plenty for a block, as the last check shows, so an empty result
    // means a refusal. That check also shows that a refusal does not block later audio.
    const std::vector<int16_t> block(100000);
    EXPECT_THAT(process(block, audio_format(2, 35000)), IsEmpty());
    EXPECT_THAT(process(block, audio_format(2, 44100, 4)), IsEmpty());
    EXPECT_THAT(process(block, audio_format()), Not(IsEmpty()));
}

} // namespace
