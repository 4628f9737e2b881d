// Both equalizers, measured on samples.
#include "common/audio/dsp_chain.h"
#include "common/core/config_section.h"
#include "common/core/text.h"
#include "contracts/equalizer.h"
#include "shared/equalizer/band_values.h"
#include "tests/kit/allocations.h"
#include "tests/kit/libraries.h"
#include "tests/plugins/dsp/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Gives the 10-band equalizer the face of an effect.
struct ten_bands {
    // The component filters the samples in place and is given no output format, so the same
    // pointer and byte count go back and the last argument stays as the caller set it.
    void* process(void* data, int bytes, int* out_bytes, const audio_format* in, audio_format*) {
        component->process(data, bytes, in);
        *out_bytes = bytes;
        return data;
    }

    component_ptr<equalizer> component = first_component<equalizer>();
};

// The program, started with the equalizer of that many bands set to the values.
class equalizer_run {
public:
    // The first value is the preamplifier and the rest are bands, so 11 values pick the 10-band
    // component and 62 pick "Equalizer 2" with 61 bands. The settings are written before the
    // libraries load, and the components are looked up after that.
    explicit equalizer_run(const band_values& values) {
        const int count = int(values.size()) - 1;
        config_section(L"vumo_dsp_equalizer.dll").write(L"apply", L"ON");
        config_section(L"vumo_dsp_equalizer.dll").write(L"bands", format_band_values(values));
        config_section(L"vumo_dsp_equalizer2.dll").write_int(L"bands", count);
        config_section(L"vumo_dsp_equalizer2.dll")
            .write(format_wide(L"Band%d", count).c_str(), format_band_values(values));
        libraries_.emplace(kit::stage::initialised);
        if (count == 10)
            ten_.emplace();
        else
            effect_ = find_dsp_filter(L"Equalizer 2");
    }

    void* process(void* data, int bytes, int* out_bytes, const audio_format* in, audio_format* out) {
        return ten_ ? ten_->process(data, bytes, out_bytes, in, out)
                    : effect_->process(data, bytes, out_bytes, in, out);
    }
    // Drops the filter history in both cases. The 10-band component learns of a new track through
    // the play callbacks, while the effect is reset directly.
    void start_anew() {
        if (ten_)
            report_track_start(false);
        else
            effect_->reset();
    }

private:
    // Declared first so that it is destroyed last: the two members below hold components that come
    // from these libraries.
    std::optional<kit::loaded_libraries> libraries_;
    std::optional<ten_bands> ten_;
    component_ptr<dsp_filter> effect_;
};

std::vector<double> centres_of(int count) {
    if (count == 10)
        return {31.25, 62.5, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};
    const std::vector<double> third_octaves{20,   25,   31.5, 40,   50,   63,    80,    100,   125,  160,  200,
                                            250,  315,  400,  500,  630,  800,   1000,  1250,  1600, 2000, 2500,
                                            3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};
    const std::vector<double> between{22.5, 28,   35.5, 45,   56,   71,   90,   112,   140,   180,
                                      225,  280,  355,  450,  560,  710,  900,  1120,  1400,  1800,
                                      2250, 2800, 3550, 4500, 5600, 7100, 9000, 11200, 14000, 18000};
    // The 31 third-octave centres are the base: 25 bands are these less six, and 61 are these plus
    // the 30 in between.
    std::vector<double> centres = third_octaves;
    if (count == 25)
        for (double left_out : {20, 63, 200, 630, 2000, 6300})
            std::erase(centres, left_out);
    if (count == 61)
        centres.insert(centres.end(), between.begin(), between.end());
    // The centres in between were appended at the end, but the tests pair centres[n] with values[n
    // + 1], so the order must be ascending.
    std::ranges::sort(centres);
    return centres;
}

// Measured once the narrowest band has settled.
double gain_at(equalizer_run& run, double hertz) {
    // Low tones need a longer run-in. A 20 Hz tone gets 50 cycles, or 2.5 seconds, before the half
    // second that is measured; from 500 Hz up the floor of 0.1 second applies.
    const double settled = std::max(0.1, 50 / hertz), amplitude = 0.1;
    const kit::sound out = process_sound(run, kit::tone(hertz, settled + 0.5, amplitude, 44100, 1), 32);
    return kit::amplitude_at(out.between(settled, settled + 0.5), hertz) / amplitude;
}

band_values all_bands_at(int count, double decibels) {
    band_values values(count + 1, decibels);
    // Slot 0 is the preamplifier, which stays at 0 dB.
    values[0] = 0;
    return values;
}

constexpr int band_counts[] = {10, 25, 31, 61};

// At its centre a band passes the signal whole and in phase, so the gain there is 3.5 (0.25 + preamp x weight).
TEST(filter_bank, each_band_moves_its_own_frequency) {
    for (int count : band_counts) {
        const std::vector<double> centres = centres_of(count);
        for (int band = 0; band < count; ++band) {
            SCOPED_TRACE(testing::Message() << centres[band] << " Hz of " << count << " bands");
            band_values values(count + 1);
            values[band + 1] = 12;
            equalizer_run run(values);
            // A band at +12 dB has the weight 0.504 and the preamplifier at 0 dB is 1, which gives
            // 3.5 x 0.754 = 2.639.
            EXPECT_NEAR(gain_at(run, centres[band]), 3.5 * (0.25 + 0.504), 0.05);
            // The second tone lies far from the raised band, so just the dry part is left: 3.5 x
            // 0.25 = 0.875. A band that also moved distant frequencies would fail here.
            EXPECT_NEAR(gain_at(run, centres[band] < 1000 ? 15000 : 100), 0.875, 0.03);
        }
    }
}

// The first case gives 3.5 x 0.034 = 0.119. In the second a band at 0 dB has no weight, so 12 dB
// of preamplifier change nothing. In the third the preamplifier shrinks the weight to 0.1426,
// which gives 1.374.
TEST(filter_bank, the_preamplifier_scales_the_bands_but_not_the_dry_signal) {
    const struct {
        double preamp, band, gain;
    } cases[] = {{0, -12, 3.5 * (0.25 - 0.216)}, {12, 0, 0.875}, {-12, 12, 3.5 * (0.25 + 0.28284 * 0.504)}};
    for (const auto& [preamp, band, gain] : cases) {
        // The seventh value belongs to the sixth band, whose centre is the measured 1000 Hz.
        equalizer_run run({preamp, 0, 0, 0, 0, 0, band, 0, 0, 0, 0});
        EXPECT_NEAR(gain_at(run, 1000), gain, 0.003);
    }
}

TEST(filter_bank, flat_is_seven_eighths_at_every_width_and_on_every_channel) {
    const kit::sound in = kit::noise(0.1, 1, 48000, 6);
    for (int count : band_counts) {
        equalizer_run run(band_values(count + 1));
        for (int bits : {16, 24, 32}) {
            const kit::sound out = process_sound(run, in, bits);
            ASSERT_EQ(out.samples.size(), in.samples.size());
            // The tolerance is half a step of the sample width, 1/65536 at 16 bits. The assertion
            // ends the test at the first wrong sample instead of reporting thousands.
            for (size_t i = 0; i < in.samples.size(); ++i)
                ASSERT_NEAR(out.samples[i], 0.875 * in.samples[i], std::ldexp(1, -bits)) << count << " " << bits;
        }
    }
}

// With the bands raised by 6 dB a filter still at work would show, and so would the flat gain of
// 0.875.
TEST(filter_bank, switched_off_is_bit_identical) {
    equalizer_run run(all_bands_at(10, 6));
    first_component<equalizer>()->set_enabled(false);
    EXPECT_EQ(process_sound(run, kit::noise(0.2)), kit::noise(0.2));
}

TEST(filter_bank, what_it_cannot_filter_passes_untouched) {
    for (int count : {10, 61}) {
        equalizer_run run(all_bands_at(count, 6));
        const kit::sound eight_channels = kit::noise(0.1, 1, 48000, 8);
        EXPECT_EQ(process_sound(run, eight_channels), eight_channels);
        audio_format format(2, 44100, 8);
        EXPECT_EQ(process_block(run, "eight bits", format), "eight bits");

        format = audio_format();
        int bytes = -1;
        EXPECT_EQ(process_block(run, "", format), "");
        EXPECT_EQ(run.process(nullptr, 0, &bytes, &format, &format), nullptr);
        // A null block comes back as null even when 4096 bytes are announced, so a check of the
        // size alone would not do.
        EXPECT_EQ(run.process(nullptr, 4096, &bytes, &format, &format), nullptr);
    }
}

TEST(filter_bank, history_runs_across_blocks_until_a_new_start_or_a_new_format) {
    const kit::sound in = kit::noise(0.1);
    for (int count : {10, 31}) {
        equalizer_run run(all_bands_at(count, 3));
        const kit::sound whole = process_sound(run, in);
        // Without this the history left by the whole pass would colour the first part, and the
        // comparison below would fail.
        run.start_anew();
        const kit::sound head = process_sound(run, in.slice(0, 1001));
        // A gapless start must keep the history: the parts cut at frame 1001 have to join into
        // exactly the samples of the unbroken pass.
        report_track_start(true);
        EXPECT_EQ(head + process_sound(run, in.slice(1001)), whole);
        // Filters that still held the noise would ring on into the silence, so an exact 0 shows
        // that the new format cleared them.
        EXPECT_EQ(kit::peak(process_sound(run, kit::silence(0.1, 48000))), 0);
    }
}

TEST(filter_bank, one_invalid_float_does_not_silence_what_follows) {
    equalizer_run run(all_bands_at(10, 3));
    std::vector<float> samples(44100, 0.5f);
    // In a filter that feeds its output back, one NaN would stay for good. The bands do not pass a
    // constant signal, so although they are raised, the last sample is the dry part alone: 0.5 x
    // 0.875 = 0.4375.
    samples[10] = NAN;
    audio_format format(1, 44100, 32, audio_format::ieee_float);
    int bytes = 0;
    run.process(samples.data(), int(samples.size() * sizeof(float)), &bytes, &format, &format);
    EXPECT_NEAR(samples.back(), 0.5 * 0.875, 0.001);
}

TEST(filter_bank, blocks_allocate_nothing) {
    for (int count : {10, 61}) {
        equalizer_run run(all_bands_at(count, 3));
        std::string block = kit::to_pcm(kit::noise(1));
        audio_format format;
        int bytes = 0;
        // The first block of a format may allocate while the filters are set up, so a tiny one
        // goes ahead of the counted call.
        run.process(block.data(), 4, &bytes, &format, &format);
        EXPECT_EQ(
            kit::count_allocations([&] { run.process(block.data(), int(block.size()), &bytes, &format, &format); }), 0);
    }
}

TEST(filter_bank, an_impossible_stored_band_count_means_61) {
    // Just the 61-band values are stored, with the 20 Hz band at 20 dB. A flat equalizer would
    // turn the tone of 0.1 into 0.0875, so a peak above 0.4 proves that the bad count led to these
    // values. The count 40 lies between valid widths without being one.
    config_section(L"vumo_dsp_equalizer2.dll").write(L"Band61", L"0,20");
    for (int count : {-3, 0, 40, 5000}) {
        config_section(L"vumo_dsp_equalizer2.dll").write_int(L"bands", count);
        kit::loaded_libraries libraries(kit::stage::initialised);
        EXPECT_GT(kit::peak(process_sound(*find_dsp_filter(L"Equalizer 2"), kit::tone(20, 1, 0.1))), 0.4) << count;
    }
}

} // namespace
