/*
 * Runs known samples through the engine's effect chain and reads the result at the device.
 * Registered test effects leave marks in the samples: a decimal digit, a doubled channel count or
 * a block handed out late, so that a single heard number tells which effects ran and in what
 * order. The ReplayGain tests compare levels instead, through played tracks or by calling the
 * applier directly on a few samples.
 */
#include "contracts/chain_hook_1.h"
#include "contracts/chain_hook_2.h"
#include "contracts/dsp_filter.h"
#include "contracts/dsp_manager.h"
#include "contracts/equalizer.h"
#include "contracts/headphone.h"
#include "contracts/menu_group.h"
#include "contracts/multichannel.h"
#include "contracts/replaygain_applier.h"
#include "tests/playback/rig.h"

#include <cmath>
#include <span>

using testing::ElementsAre;

namespace {

// The effects below do nothing until a test sets this. Then each appends its digit to every sample.
std::atomic<bool> effects_are_on;
std::atomic<bool> headphone_is_on;

// Works in place on 16-bit samples, so the order of calls reads from left to right: a sample of 1
// that passes the digits 3 and 4 becomes 13 and then 134. Results must stay within 32767.
void* stamp(int digit, void* data, int bytes, int& out_bytes) {
    if (effects_are_on)
        for (int16_t& sample : std::span(static_cast<int16_t*>(data), bytes / 2))
            sample = sample * 10 + digit;
    out_bytes = bytes;
    return data;
}

template <class Kind, int digit>
class stamping : public static_component<Kind> {
    void* process(void* data, int bytes, const audio_format&, int& out_bytes) override {
        return stamp(digit, data, bytes, out_bytes);
    }
};

class stamping_equalizer : public static_component<equalizer> {
    void process(void* data, int bytes, const audio_format*) override { stamp(1, data, bytes, bytes); }
    void add_listener(eq_listener*) override {}
    void set_enabled(bool) override {}
    bool is_enabled() override { return true; }
    void set_bands(const double*) override {}
    void get_bands(const double**) override {}
};

class stamping_headphone : public stamping<headphone, 2> {
    using place = const speaker_position&;
    // stamp looks only at effects_are_on, so the digit 2 stays away only if the caller asks this
    // first.
    bool is_enabled() override { return headphone_is_on; }
    void add_listener(headphone_listener*) override {}
    void set_enabled(bool) override {}
    void set_params(double, place, place, place, place, place, place, double, double) override {}
};

// Turns stereo into four channels, in a buffer of its own.
class doubling_multichannel : public static_component<multichannel> {
    // The output format and size are filled in before the early return, so with the effects off a
    // block goes through as it came. Otherwise left, right becomes left, left, right, right, in a
    // member that the next block overwrites.
    void* process(void* data, int bytes, int* out_bytes, const audio_format* in, audio_format* out) override {
        *out = *in;
        *out_bytes = bytes;
        if (!effects_are_on)
            return data;
        doubled_.clear();
        for (int16_t sample : std::span(static_cast<int16_t*>(data), bytes / 2))
            doubled_.insert(doubled_.end(), 2, sample);
        out->channels *= 2;
        *out_bytes *= 2;
        return doubled_.data();
    }
    std::vector<int16_t> doubled_;
};

// Answers each block only when the next one comes, be that empty.
class delaying_filter : public static_component<dsp_filter> {
    const wchar_t* get_name() override { return L"Delay"; }
    config_page* get_config_page() override { return nullptr; }
    void reset() override {}
    void* process(void* data, int bytes, int* out_bytes, const audio_format*, audio_format*) override {
        // The new block goes into held_ and the one before it comes out. Blocks A, B and an empty
        // one are answered with nothing, A and B, so the last block is lost unless a further call
        // is made.
        answer_ = std::exchange(held_, std::string(static_cast<char*>(data), bytes));
        *out_bytes = answer_.size();
        return answer_.data();
    }
    std::string held_, answer_;
};

static_component_registrar<delaying_filter> filter_record;
static_component_registrar<stamping_equalizer> equalizer_record;
static_component_registrar<stamping_headphone> headphone_record;
static_component_registrar<stamping<chain_hook_1, 3>> hook_1_record;
static_component_registrar<stamping<chain_hook_2, 4>> hook_2_record;
static_component_registrar<doubling_multichannel> multichannel_record;

struct effects : engine_test {
    // Added to the gain of a track that has one: -6.5 dB comes out as -1.5 dB.
    effects() { applier->set_preamp(5); }

    // Takes the samples by value and lets the applier change that copy in place. Only the album
    // gain is filled in, so a test must choose album mode first.
    template <class Sample>
    std::vector<Sample> applied(const audio_format& format, std::vector<Sample> samples, double album_gain) {
        list_info track;
        track.album_gain = album_gain;
        applier->apply(track, format, samples.data(), samples.size() * sizeof(Sample));
        return samples;
    }

    component_ptr<replaygain_applier> applier = first_component<replaygain_applier>();
};

} // namespace

TEST_F(effects, run_in_their_order_and_may_change_the_format) {
    effects_are_on = true;
    applier->set_mode(replaygain_mode::track);
    kit::sound ones = kit::silence(2);
    std::ranges::fill(ones.samples, 1.0 / 32768);
    list_info track = track_of(L"a", ones);
    track.track_gain = 1; // +6 dB with the preamp

    // ReplayGain (+6 dB) and then the equalizer (1) come last, after the speakers are mixed, so that a change of either
    // is heard at once.
    for (auto [with_headphone, stamped] : {std::pair{false, 134}, {true, 1234}}) {
        // The gain turns 134 into 267.4, rounded to 267, and the equalizer's digit makes it 2671;
        // 1234 becomes 2462 and then 24621. With the equalizer first, 1341 would end as 2676
        // instead.
        const long expected = std::lround(stamped * std::pow(10, 6 / 20.0)) * 10 + 1;
        headphone_is_on = with_headphone;
        rig()->statuses.clear();
        play_to_the_end({track});
        const kit::sound heard = rig()->devices.back().heard();
        EXPECT_EQ(heard.channels, 4);
        EXPECT_EQ(std::ranges::count(heard.samples, expected / 32768.0), 4 * 88200);
        const std::vector<play_status> statuses = rig()->statuses;
        // Rounded to microseconds so that tiny floating-point differences do not pass for a step
        // backwards.
        EXPECT_TRUE(
            std::ranges::is_sorted(statuses, {}, [](auto& status) { return std::round(status.position * 1e6); }));
        EXPECT_EQ(statuses.back().channels, 4);
    }

    // The effects, track mode and the track's gain are all still on, so getting the plain samples
    // back shows that this session goes round the whole chain.
    ASSERT_TRUE(engine->play(track, scripted_player(false)));
    run_to_the_end();
    EXPECT_EQ(rig()->devices.back().heard(), ones) << "the mini player has no effects";
}

TEST_F(effects, a_filter_can_hand_out_what_it_holds_while_a_crossfade_is_awaited) {
    first_component<dsp_manager>()->add(L"Delay");
    settings->set_auto_cross(true, -100);
    const kit::sound audio = kit::tone(1000, 1, 0.25);

    play_to_the_end({track_of(L"a", audio)});

    // The filter holds back one block, so the count is right only if the engine calls it once more
    // at the end of the track.
    EXPECT_EQ(device_at(0).heard().samples.size(), audio.samples.size());
}

// What the output holds is rendered again at the new gain, and those who listen get it as it is heard.
TEST_F(effects, a_replaygain_mode_changed_while_the_output_is_full_reaches_the_device_and_the_listeners_at_once) {
    kit::sound quarter = kit::silence(2);
    std::ranges::fill(quarter.samples, 0.25);
    list_info track = track_of(L"a", quarter);
    // About -11.02 dB, which the preamp raises to -6.02 dB, a factor of one half: 0.25 becomes
    // 0.125.
    track.track_gain = -5 - 20 * std::log10(2.0); // a half with the preamp

    settings->set_visual(true, 250);
    play_and_hold({track});
    applier->set_mode(replaygain_mode::track);
    // The clock has stood still since play_and_hold, so the first queued sample can change only if
    // the queue itself is replaced.
    ASSERT_TRUE(kit::wait_until([] { return kit::from_pcm(device_at(0).queued).samples.front() == 0.125; }));
    run_to_the_end();

    const kit::sound heard = device_at(0).heard();
    EXPECT_EQ(std::ranges::count(heard.samples, 0.125), std::ssize(quarter.samples));
    EXPECT_EQ(kit::from_pcm(rig()->tapped_audio), heard.slice(4410));
    const std::vector<std::string> visuals = rig()->visuals;
    ASSERT_FALSE(visuals.empty());
    for (const std::string& drawn : visuals)
        EXPECT_EQ(kit::peak(kit::from_pcm(drawn)), 0.125);
}

// A track measured alone has no album gain, and album mode leaves it as it is.
TEST_F(effects, replaygain_follows_the_mode_and_each_track) {
    const kit::sound audio = kit::tone(1000, 1, 0.25);
    // The copies are made before the gains are set, so unmeasured has none and alone gets only a
    // track gain.
    list_info measured = track_of(L"a", audio), unmeasured = measured, alone = measured;
    measured.track_gain = -6.5;
    measured.album_gain = -11;
    alone.track_gain = -3;

    // With the preamp, track mode gives -6.5 + 5 = -1.5 and -3 + 5 = 2, and album mode -11 + 5 =
    // -6.
    const struct {
        replaygain_mode mode;
        double measured_gain, alone_gain;
    } modes[] = {{replaygain_mode::off, 0, 0}, {replaygain_mode::track, -1.5, 2}, {replaygain_mode::album, -6, 0}};
    for (auto [mode, measured_gain, alone_gain] : modes) {
        applier->set_mode(mode);
        play_to_the_end({measured, unmeasured, alone});
        const kit::sound heard = rig()->devices.back().heard();
        EXPECT_NEAR(kit::decibels(kit::rms(heard.between(0, 1)) / kit::rms(audio)), measured_gain, 0.001);
        EXPECT_EQ(heard.between(1, 2), audio);
        EXPECT_NEAR(kit::decibels(kit::rms(heard.between(2, 3)) / kit::rms(audio)), alone_gain, 0.001);
    }
}

TEST_F(effects, replaygain_rounds_and_saturates_every_sample_type) {
    applier->set_mode(replaygain_mode::album);
    // With the preamp 20 dB, a factor of ten.
    const double tenfold = 15;
    // The factor for -1.5 dB is 0.8414, giving 8413.95: rounded, not cut off to 8413.
    EXPECT_THAT(applied<int16_t>(audio_format(), {10000, -10000}, -6.5), ElementsAre(8414, -8414));
    EXPECT_THAT(applied<int16_t>(audio_format(), {20000, -20000, 7}, tenfold), ElementsAre(32767, -32768, 70));
    // Three little-endian bytes a sample: -1 becomes -10 (F6 FF FF), while 0x100000 and its
    // negative pass the 24-bit limits and stop at 0x7FFFFF and -0x800000.
    EXPECT_THAT(applied<uint8_t>(audio_format(1, 44100, 24), {0xFF, 0xFF, 0xFF, 0, 0, 0x10, 0, 0, 0xF0}, tenfold),
                ElementsAre(0xF6, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0x80));
    EXPECT_THAT(applied<int32_t>(audio_format(1, 44100, 32), {1 << 30, -(1 << 30), -3}, tenfold),
                ElementsAre(INT32_MAX, INT32_MIN, -30));
    EXPECT_THAT(applied<float>(audio_format(1, 44100, 32, audio_format::ieee_float), {0.5, -0.5, 0.03125}, tenfold),
                ElementsAre(1, -1, 0.3125));
    // 8-bit samples come back unchanged.
    EXPECT_THAT(applied<uint8_t>(audio_format(1, 44100, 8), {1, 200}, tenfold), ElementsAre(1, 200));
}

TEST_F(effects, the_replaygain_menu_sets_and_shows_the_mode) {
    auto menu =
        find_component<menu_group>([](menu_group& group) { return group.get_name() == std::wstring(L"Replaygain"); });
    ASSERT_EQ(menu->get_count(), 3);
    // An item's index is also the number of its mode. Zero comes last, so that each step changes
    // the mode, starting from the default of 0.
    for (int chosen : {1, 2, 0}) {
        menu->execute(chosen, {});
        EXPECT_EQ(applier->get_mode(), replaygain_mode{chosen});
        for (int index = 0; index < 3; ++index)
            EXPECT_EQ(menu->is_radio_checked(index), index == chosen);
    }
}
