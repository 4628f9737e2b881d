// Every control of the player in every phase of playback, on both outputs, judged by what reaches the sound sink.
//
// Each track is a tone of its own frequency, so that the level of every track that sounds can be read from the
// recording at any moment, whether it plays alone or beneath another. A new phase or control is a row of its table,
// and gets its cells by itself.
#include "common/audio/dsp_chain.h"
#include "common/core/config_section.h"
#include "common/core/core.h"
#include "contracts/dsp_manager.h"
#include "contracts/equalizer.h"
#include "contracts/play_manager.h"
#include "contracts/playback_settings.h"
#include "contracts/playlist.h"
#include "contracts/replaygain_applier.h"
#include "contracts/stream.h"
#include "contracts/tag.h"
#include "tests/kit/fixtures.h"
#include "tests/kit/imports.h"
#include "tests/kit/libraries.h"
#include "tests/kit/recorder.h"
#include "tests/kit/wait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <functional>
#include <numbers>
#include <span>
#include <sstream>
#include <thread>

namespace {

constexpr int track_count = 6;
constexpr double track_seconds = 4;
constexpr double tone_amplitude = 0.25;
constexpr int fade_ms = 1000;
constexpr int cross_ms = -1500;

double frequency_of(int track) {
    return 500 + 1000 * track;
}

// Every track carries this ReplayGain, which is heard only once a mode asks for it.
constexpr double track_gain_db = -6.02;

// What reaches the sink lags what the player was told by the sink's period and the recorder's own latency.
constexpr double slack_seconds = 0.3;
// The window in which a track's level is read.
constexpr double window_seconds = 0.1;
// Below this share of its own level a track is not heard.
constexpr double heard_share = 0.08;

// The 10-band equalizer's filters, y[n] = alpha (x[n] - x[n-2]) + gamma y[n-1] - beta y[n-2], designed for 44100 Hz
// and used at every rate.
struct band_filter {
    double beta, alpha, gamma;
};
constexpr band_filter octave_bands[] = {
    {0.99723136, 0.0013843102, 1.9972116}, {0.9940614, 0.0029692892, 1.9939823}, {0.9877428, 0.0061286115, 1.9874276},
    {0.9752211, 0.012389437, 1.9739683},   {0.9510563, 0.024471857, 1.9461077},  {0.9045085, 0.04774578, 1.885211},
    {0.81778973, 0.09110514, 1.7444878},   {0.6685718, 0.16571407, 1.4048592},   {0.44861335, 0.27569333, 0.6051872},
    {0.24201241, 0.37899378, -0.8084712},
};

// The share of its level that a steady tone keeps through the equalizer: 3.5 x (0.25 of the dry sample + the
// preamplified sample through each band, weighted by the band's curve).
double equalizer_share(std::span<const double> values, double frequency, int rate) {
    const auto preamp = [](double x) { return (0.00279033 * x + 0.0932471) * x + 1; };
    const auto weight = [](double x) { return (0.000999999 * x + 0.03) * x; };
    const std::complex<double> delay = std::polar(1.0, -2 * std::numbers::pi * frequency / rate);
    std::complex<double> bands;
    for (size_t band = 0; band < std::size(octave_bands); ++band) {
        const auto [beta, alpha, gamma] = octave_bands[band];
        bands +=
            weight(values[band + 1]) * alpha * (1.0 - delay * delay) / (1.0 - gamma * delay + beta * delay * delay);
    }
    return 3.5 * std::abs(0.25 + preamp(values[0]) * bands);
}

// The 61-band equalizer is stored with every band at -5 dB, and sounds only once a control puts it into the chain.
bool store_a_cut_of_the_61_band_equalizer() {
    std::wstring values = L"0";
    for (int band = 0; band < 61; ++band)
        values += L",-5";
    const config_section section(L"vumo_dsp_equalizer2.dll");
    section.write_int(L"bands", 61);
    section.write(L"Band61", values);
    return true;
}

// The share of its level that a steady tone keeps through an effect of its own, once the effect has settled.
double share_through(dsp_filter& effect, double frequency, const kit::sound& like) {
    const kit::sound tone = kit::tone(frequency, 1, tone_amplitude, like.rate, like.channels);
    std::string pcm = kit::to_pcm(tone);
    const audio_format format(like.channels, like.rate, 16);
    audio_format out = format;
    int bytes = 0;
    const auto* processed =
        static_cast<const char*>(effect.process(pcm.data(), int(pcm.size()), &bytes, &format, &out));
    const kit::sound through = kit::from_pcm(std::string_view(processed, bytes), 16, like.rate, like.channels);
    return kit::amplitude_at(through.between(0.5, 1), frequency) / kit::amplitude_at(tone.between(0.5, 1), frequency);
}

struct phase {
    const char* name;
    int fade_ms = 0;
    int cross_ms = 0;
    // The second track has another rate, or is mono, so the join reopens the output.
    bool second_at_48000 = false;
    bool second_in_mono = false;
    // Next is pressed at 1 s of the first track, so that it fades out beneath the second.
    bool after_a_next = false;
    // Stop is pressed, and the control comes while the stop's fade is heard.
    bool stopped = false;
    // Where the control comes: the track that is heard, and the position in it.
    int track = 0;
    double seconds = 0;
    // Then until the current track is heard below this share of its level.
    double fading_below = 0;

    // A stop's fade, or the rest of a fade in progress, may sound this long after a control.
    double settle_seconds() const { return fade_ms / 1000.0; }
};

const phase phases[] = {
    {.name = "plain", .seconds = 1.0},
    {.name = "fading_in", .fade_ms = fade_ms, .seconds = 0.4},
    {.name = "fading_out", .fade_ms = fade_ms, .seconds = 0.5, .fading_below = 0.7},
    {.name = "overlap", .cross_ms = cross_ms, .track = 1, .seconds = 0.5},
    {.name = "overlap_with_fades", .fade_ms = fade_ms, .cross_ms = cross_ms, .track = 1, .seconds = 0.8},
    // The decoder is on the second track already, while the first is still heard.
    {.name = "before_a_join", .seconds = track_seconds - 0.6},
    // Far enough past the join that the first track is no longer in the last window.
    {.name = "gapless_join", .track = 1, .seconds = 0.5},
    {.name = "join_of_rates", .second_at_48000 = true, .track = 1, .seconds = 0.5},
    {.name = "join_of_channels", .second_in_mono = true, .track = 1, .seconds = 0.5},
    {.name = "a_stops_fade",
     .fade_ms = fade_ms,
     .cross_ms = cross_ms,
     .after_a_next = true,
     .track = 1,
     .seconds = 0.5},
    {.name = "a_stop_fading",
     .fade_ms = fade_ms,
     .cross_ms = cross_ms,
     .stopped = true,
     .seconds = 1.0,
     .fading_below = 0.8},
};

class controls_test;

struct control {
    const char* name;
    std::function<void(controls_test&)> check;
    // The tracks are MP3 files, whose tags the player writes; otherwise WAV files, whose samples arrive unchanged.
    bool writes_tags = false;
};

std::vector<control> controls();

class controls_test : public testing::TestWithParam<std::tuple<size_t, size_t, const wchar_t*>> {
public:
    const phase& now() const { return phases[std::get<0>(GetParam())]; }

    void SetUp() override {
        settings->set_output(std::get<2>(GetParam()));
        settings->set_fade(now().fade_ms > 0, now().fade_ms);
        settings->set_auto_cross(now().cross_ms != 0, now().cross_ms);
        settings->set_force_cross(false, 0);
        for (int track = 0; track < track_count; ++track) {
            const int rate = now().second_at_48000 && track == 1 ? 48000 : 44100;
            const int channels = now().second_in_mono && track == 1 ? 1 : 2;
            sounds.push_back(kit::tone(frequency_of(track), track_seconds, tone_amplitude, rate, channels));
            const bool tagged = controls()[std::get<1>(GetParam())].writes_tags;
            list->add((tagged ? kit::fixtures::mp3(sounds.back()) : kit::fixtures::wav(sounds.back())).c_str());
            list_info gained = *list->entry_at(track);
            gained.track_gain = track_gain_db;
            list->update_entry(gained.entry_id.c_str(), gained);
        }
        player->set_playing_playlist(list->get_id());
        player->play(*list->entry_at(0));
        if (now().after_a_next) {
            reach(0, 1.0);
            player->next();
        }
        reach(now().track, now().seconds);
        auto level = [&] { return levels(last_window())[now().track]; };
        // Once the track is heard at its full level, which for an MP3 file of the tone is 0.95 of it.
        if (now().fading_below > 0) {
            ASSERT_TRUE(kit::wait_until([&] { return level() > 0.9; }));
        }
        if (now().stopped)
            player->stop(stop_reason::command);
        if (now().fading_below > 0) {
            ASSERT_TRUE(kit::wait_until([&] { return level() < now().fading_below; }));
        }
    }

    void TearDown() override { player->stop(stop_reason::command); }

    // Waits until `track` is heard, and the player's position is `seconds` or later.
    void reach(int track, double seconds) const {
        ASSERT_TRUE(kit::wait_until([&] {
            return levels(last_window())[track] > heard_share && player->get_position() >= seconds;
        })) << "track "
            << track << " at " << seconds << " s is not reached";
    }

    // The level of each track in a recorded window, as a share of its own.
    std::vector<double> levels(const kit::sound& window) const {
        std::vector<double> shares;
        for (int track = 0; track < track_count; ++track) {
            const kit::sound own = kit::tone(frequency_of(track), window.seconds(), tone_amplitude);
            shares.push_back(kit::amplitude_at(window, frequency_of(track)) /
                             kit::amplitude_at(own, frequency_of(track)));
        }
        return shares;
    }

    std::vector<int> heard_tracks(const kit::sound& window) const {
        std::vector<int> heard;
        const std::vector<double> shares = levels(window);
        for (int track = 0; track < track_count; ++track)
            if (shares[track] > heard_share)
                heard.push_back(track);
        return heard;
    }

    // What has arrived in the last window before now.
    kit::sound last_window() const {
        const kit::sound so_far = recorder.so_far();
        const size_t frames = size_t(window_seconds * so_far.rate);
        return so_far.slice(so_far.frames() > frames ? so_far.frames() - frames : 0);
    }

    // The recording from the moment of a command, once the control has had its time to act.
    kit::sound after_settling(double window) const {
        const double settle = slack_seconds + now().settle_seconds();
        return recorder.next(settle + window).between(settle, settle + window);
    }

    // The row of the track that is heard when the control comes; none once the player is stopped.
    std::vector<int> current_row() const { return now().stopped ? std::vector<int>{} : std::vector{now().track}; }
    // The track that the player's list holds `steps` rows after the current one; a stopped player steps nowhere.
    std::vector<int> row_after(int steps) const {
        std::vector<int> rows = current_row();
        for (int& row : rows)
            row = ((row + steps) % track_count + track_count) % track_count;
        return rows;
    }

    // The next `seconds` to arrive, joined where the machine kept everything from the sink: a level is judged from the
    // stretches that were heard.
    kit::sound next_less_the_machines_gaps(double seconds) const {
        const size_t first = recorder.frames();
        return recorder.less_the_machines_gaps(recorder.from(first, seconds), first);
    }

    // The sharpest fall of a track's level from one stretch of `sound` to the one after next, as a share: a change of
    // the level is a step within a stretch, while a fade moves it little in so short a time.
    double sharpest_fall(const kit::sound& sound, int track) const {
        constexpr double stretch_seconds = 0.02;
        const size_t frames = size_t(stretch_seconds * sound.rate);
        std::vector<double> curve;
        for (size_t at = 0; at + frames <= sound.frames(); at += frames)
            curve.push_back(levels(sound.slice(at, frames))[track]);
        double fall = 1;
        for (size_t at = 0; at + 2 < curve.size(); ++at)
            if (curve[at] > heard_share / 2)
                fall = std::min(fall, curve[at + 2] / curve[at]);
        return fall;
    }

    // Every track that sounds steps down to its share of the level it had, as soon as the volume would.
    void expect_each_to_fall(const std::function<void()>& change, const std::function<double(int)>& share) {
        const std::vector<int> sounding = heard_tracks(last_window());
        ASSERT_FALSE(sounding.empty());
        change();
        const kit::sound heard = next_less_the_machines_gaps(slack_seconds + 0.1);
        for (int track : sounding)
            EXPECT_NEAR(sharpest_fall(heard, track), share(track), 0.1) << "track " << track;
    }

    void expect_only(const std::vector<int>& tracks, const kit::sound& window, const char* what) const {
        EXPECT_EQ(heard_tracks(window), tracks) << what << "; levels " << testing::PrintToString(levels(window));
    }

    // As the file information saves a title into the file that is heard: the track plays on to its end, neither
    // started again nor cut short.
    void save_a_title_and_hear_the_track_to_its_end() {
        const int track = now().track;
        const list_info entry = *list->entry_at(track);
        const double left = now().stopped ? 0 : track_seconds - player->get_position();
        // The sound is judged from the moment of the save on, on a busy disk, where the save's flush takes a second
        // while the track plays on.
        const kit::sound before_the_save = recorder.so_far();
        const size_t saved_at = before_the_save.frames();
        const int rate = before_the_save.rate;
        kit::held_flush_file = entry.path.substr(0, entry.path.rfind(L'\\') + 1);
        kit::held_flushes_may_go = false;
        kit::replace_import(L"vumo_common.dll", L"kernel32.dll", "FlushFileBuffers",
                            reinterpret_cast<void*>(&kit::held_flush));
        std::jthread disk([] {
            Sleep(1000);
            kit::held_flushes_may_go = true;
        });
        {
            const component_ptr<stream> source = core::create_stream(entry.path.c_str(), true);
            ASSERT_TRUE(source);
            const component_ptr<tag> fields = core::create_tag(source.get(), &entry);
            ASSERT_TRUE(fields && fields->can_update());
            fields->set_field(L"Title", L"새 제목");
            ASSERT_TRUE(fields->update());
        }
        disk.join();
        EXPECT_GE(kit::flushes_held, 1) << "the save flushed no file of the track's folder";
        list_info changed = entry;
        changed.title = L"새 제목";
        list->update_entry(entry.entry_id.c_str(), changed);

        // From the save, a window at a time: how long the track is heard, and whether it falls silent in between.
        const double judged_seconds = left + now().settle_seconds() + 1.5;
        const double since_the_save = double(recorder.so_far().frames() - saved_at) / rate;
        recorder.next(std::max(0.0, judged_seconds - since_the_save));
        const kit::sound after = recorder.so_far().slice(saved_at, size_t(judged_seconds * rate));
        const auto curve_of = [&](const kit::sound& sound) {
            const size_t frames = size_t(window_seconds * sound.rate);
            std::vector<double> curve;
            for (size_t at = 0; at + frames <= sound.frames(); at += frames)
                curve.push_back(levels(sound.slice(at, frames))[track]);
            return curve;
        };
        const auto until_heard_last = [](std::vector<double> curve) {
            const auto heard =
                std::find_if(curve.rbegin(), curve.rend(), [](double level) { return level > heard_share; });
            curve.erase(heard.base(), curve.end());
            return curve;
        };
        const std::vector<double> curve = curve_of(after), until_end = until_heard_last(curve);
        // Whether it fell silent leaves out a gap in which the machine kept everything from the sink.
        const std::vector<double> joined = until_heard_last(curve_of(recorder.less_the_machines_gaps(after, saved_at)));
        const double heard_for = double(until_end.size()) * window_seconds;
        if (now().stopped) {
            EXPECT_LE(heard_for, slack_seconds + now().settle_seconds()) << "a stopped track sounds again";
            return;
        }
        EXPECT_GT(heard_for, left - 0.2) << "track " << track << " was cut short; levels "
                                         << testing::PrintToString(curve);
        EXPECT_LT(heard_for, left + slack_seconds + 0.2)
            << "track " << track << " was heard again; levels " << testing::PrintToString(curve);
        EXPECT_EQ(std::ranges::count_if(joined, [](double level) { return level <= heard_share; }), 0)
            << "track " << track << " fell silent; levels " << testing::PrintToString(curve);
    }

    void expect_silence(const kit::sound& window, const char* what) const {
        EXPECT_EQ(kit::peak(window), 0) << what << "; levels " << testing::PrintToString(levels(window));
    }

    bool stored_equalizer = store_a_cut_of_the_61_band_equalizer();
    kit::loaded_libraries libraries{kit::stage::initialised};
    component_ptr<playback_settings> settings = first_component<playback_settings>();
    play_manager* player = core::get_player(true);
    playlist* list = player->add_playlist(L"시험", true);
    std::vector<kit::sound> sounds;
    kit::recorder recorder;
};

std::vector<control> controls() {
    return {
        {"pause_and_resume",
         [](controls_test& test) {
             const std::vector<int> before = test.heard_tracks(test.last_window());
             test.player->toggle_pause();
             test.expect_silence(test.recorder.next(slack_seconds + 0.6).between(slack_seconds, slack_seconds + 0.6),
                                 "heard while paused");
             test.player->toggle_pause();
             const kit::sound resumed = test.recorder.next(slack_seconds + window_seconds)
                                            .between(slack_seconds, slack_seconds + window_seconds);
             for (int track : before)
                 EXPECT_GT(test.levels(resumed)[track], heard_share / 2) << "track " << track << " is not resumed";
         }},
        {"stop",
         [](controls_test& test) {
             test.player->stop(stop_reason::command);
             // A second Stop ends the first one's fade at once.
             const double settle = slack_seconds + (test.now().stopped ? 0 : test.now().settle_seconds());
             test.expect_silence(test.recorder.next(settle + 0.6).between(settle, settle + 0.6),
                                 "heard after the stop");
         }},
        {"next_three_times",
         [](controls_test& test) {
             const std::vector<int> target = test.row_after(3);
             for (int press = 0; press < 3; ++press)
                 test.player->next();
             test.expect_only(target, test.after_settling(window_seconds), "after Next");
         }},
        {"previous",
         [](controls_test& test) {
             const std::vector<int> target = test.row_after(-1);
             test.player->previous();
             test.expect_only(target, test.after_settling(window_seconds), "after Previous");
         }},
        {"a_row_chosen",
         [](controls_test& test) {
             // As the list window plays the row that is chosen.
             test.player->stop(stop_reason::replaced);
             test.player->play(*test.list->entry_at(4));
             test.expect_only({4}, test.after_settling(window_seconds), "after a row was chosen");
         }},
        {"seek",
         [](controls_test& test) {
             const std::vector<int> current = test.current_row();
             test.player->seek(0.5);
             test.expect_only(current, test.after_settling(window_seconds), "after the seek");
         }},
        {"volume",
         [](controls_test& test) {
             const std::vector<int> sounding = test.heard_tracks(test.last_window());
             ASSERT_FALSE(sounding.empty());
             test.player->set_volume(500);
             // While a fade still runs, every track that sounds is halved from the level that its fade gives it.
             const kit::sound heard = test.next_less_the_machines_gaps(slack_seconds + 0.1);
             for (int track : sounding)
                 EXPECT_NEAR(test.sharpest_fall(heard, track), 0.5, 0.15) << "track " << track;
         }},
        {"mute",
         [](controls_test& test) {
             test.player->set_mute(true);
             test.expect_silence(test.recorder.next(slack_seconds + 0.6).between(slack_seconds, slack_seconds + 0.6),
                                 "heard while muted");
         }},
        {"tag_save", [](controls_test& test) { test.save_a_title_and_hear_the_track_to_its_end(); }, true},
        {"equalizer",
         [](controls_test& test) {
             component_ptr<equalizer> eq = first_component<equalizer>();
             ASSERT_TRUE(eq);
             // A set of values switched on at once, as a preset is: every band at -5 dB, which leaves each tone at
             // 0.24-0.38 of its level. A deeper cut turns the phase of some tones over, and the stretch across the
             // change would then cancel itself, which is no step of the level.
             std::array<double, equalizer_value_count> values;
             values.fill(-5);
             values[0] = 0;
             test.expect_each_to_fall(
                 [&] {
                     eq->set_bands(values.data());
                     eq->set_enabled(true);
                 },
                 [&](int track) { return equalizer_share(values, frequency_of(track), test.sounds[track].rate); });
         }},
        {"equalizer_of_61_bands",
         [](controls_test& test) {
             const component_ptr<dsp_filter> alone = find_dsp_filter(L"Equalizer 2");
             ASSERT_TRUE(alone);
             test.expect_each_to_fall([&] { first_component<dsp_manager>()->add(L"Equalizer 2"); },
                                      [&](int track) {
                                          alone->reset();
                                          return share_through(*alone, frequency_of(track), test.sounds[track]);
                                      });
         }},
        {"replaygain_mode",
         [](controls_test& test) {
             component_ptr<replaygain_applier> applier = first_component<replaygain_applier>();
             ASSERT_TRUE(applier);
             applier->set_preamp(0);
             test.expect_each_to_fall([&] { applier->set_mode(replaygain_mode::track); },
                                      [](int) { return std::pow(10, track_gain_db / 20); });
         }},
    };
}

TEST_P(controls_test, acts_on_everything_that_sounds) {
    controls()[std::get<1>(GetParam())].check(*this);
}

std::string cell_name(const testing::TestParamInfo<controls_test::ParamType>& info) {
    const auto [phase_index, control_index, output] = info.param;
    std::ostringstream name;
    name << phases[phase_index].name << "_" << controls()[control_index].name << "_"
         << (std::wstring_view(output) == L"WaveOut" ? "waveout" : "directsound");
    return name.str();
}

INSTANTIATE_TEST_SUITE_P(cells, controls_test,
                         testing::Combine(testing::Range(size_t(0), std::size(phases)),
                                          testing::Range(size_t(0), controls().size()),
                                          testing::Values(L"DirectSound", L"WaveOut")),
                         cell_name);

} // namespace
