// The outputs under the real engine.
#include "contracts/output.h"
#include "contracts/replaygain_applier.h"
#include "tests/kit/fixtures.h"
#include "tests/kit/libraries.h"
#include "tests/kit/recorder.h"
#include "tests/plugins/output/raw_track.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include <mmsystem.h>

namespace {

// Wine reads its list of sound drivers once in each process.
bool remove_sound_devices() {
    const wchar_t* key = L"Software\\Wine\\Drivers";
    RegSetKeyValueW(HKEY_CURRENT_USER, key, L"Audio", REG_SZ, L"", sizeof L"");
    LoadLibraryW(L"mmdevapi.dll");
    const UINT devices = waveOutGetNumDevs();
    RegDeleteKeyValueW(HKEY_CURRENT_USER, key, L"Audio");
    return devices == 0;
}

TEST(output_session, a_track_reaches_the_sink_bit_for_bit) {
    kit::loaded_libraries libraries(kit::stage::initialised);
    const kit::sound music = kit::noise(2.5);
    for (const wchar_t* name : {L"DirectSound", L"WaveOut"}) {
        kit::recorder recorder;
        EXPECT_EQ(play_through(name, kit::silence(0.2) + music + kit::silence(0.2)), -1);
        EXPECT_EQ(kit::trim_silence(recorder.stop()), music) << name;
    }
}

TEST(output_session, without_a_sound_device_playing_ends_in_an_output_error) {
    ASSERT_TRUE(remove_sound_devices());
    kit::loaded_libraries libraries(kit::stage::initialised);
    for (const wchar_t* name : {L"DirectSound", L"WaveOut", L"SPDIF PassThrough", L"ASIO"})
        EXPECT_EQ(play_through(name, kit::noise(1)), 2) << name;
}

// A device marks a header done once it has passed it on, which can be before the sink hears its last milliseconds: an
// output that says it is drained has been heard to the end, however soon it is closed.
TEST(output_session, a_drained_waveout_output_has_been_heard_to_its_last_sample) {
    kit::loaded_libraries libraries(kit::stage::initialised);
    const kit::sound music = kit::noise(1);
    const std::string pcm = kit::to_pcm(kit::silence(0.2) + music);
    const audio_format format;
    for (int round = 0; round < 3; ++round) {
        component_ptr<output> wave;
        for (auto candidate : components<output>())
            if (std::wstring_view(candidate->get_name()) == L"WaveOut")
                wave = std::move(candidate);
        ASSERT_TRUE(wave);
        kit::recorder recorder;
        size_t written = 0;
        ASSERT_TRUE(kit::wait_until([&] {
            const int taken = wave->write(&format, pcm.data() + written, int(pcm.size() - written));
            written += std::max(taken, 0);
            return taken < 0 || written == pcm.size();
        }));
        ASSERT_EQ(written, pcm.size());
        ASSERT_TRUE(kit::wait_until([&] { return wave->is_drained(); }));
        wave->close();
        const std::optional<kit::hearing> found = kit::hear(recorder.stop(), music);
        ASSERT_TRUE(found);
        EXPECT_TRUE(found->is_whole()) << round << ": " << testing::PrintToString(*found);
    }
}

// A tag that is there is a value, whatever it reads, and the preamp goes with it; a track without one is left alone,
// and so, in album mode, is a track that has only a track gain.
TEST(output_session, a_replaygain_tag_of_0_db_still_takes_the_preamp) {
    kit::loaded_libraries libraries(kit::stage::initialised);
    component_ptr<replaygain_applier> applier = first_component<replaygain_applier>();
    const kit::sound music = kit::tone(1000, 1, 0.25);
    const struct {
        replaygain_mode mode;
        const char* tag;
        double preamp;
        double heard_db;
    } rows[] = {
        {replaygain_mode::track, "REPLAYGAIN_TRACK_GAIN=0.00 dB", -6, -6},
        {replaygain_mode::track, "REPLAYGAIN_TRACK_GAIN=-0.01 dB", -6, -6.01},
        {replaygain_mode::track, "", -6, 0},
        {replaygain_mode::album, "REPLAYGAIN_ALBUM_GAIN=0.00 dB", 3, 3},
        {replaygain_mode::album, "REPLAYGAIN_TRACK_GAIN=-4.00 dB", 3, 0},
    };
    for (const auto& row : rows) {
        applier->set_mode(row.mode);
        applier->set_preamp(row.preamp);
        const kit::command tag = *row.tag ? kit::command{"-metadata", row.tag} : kit::command{};
        const std::wstring file = kit::fixtures::encoded(L"flac", kit::silence(0.2) + music, tag);
        kit::recorder recorder;
        EXPECT_EQ(play_list(L"DirectSound", {file}, music.seconds()), -1);
        const kit::sound heard = kit::trim_silence(recorder.stop());
        EXPECT_NEAR(kit::decibels(kit::rms(heard) / kit::rms(music)), row.heard_db, 0.002)
            << int(row.mode) << " " << row.tag;
    }
}

// WAV files from ffmpeg, played as a list by the real engine and judged at the sink.
class track_edges : public testing::TestWithParam<const wchar_t*> {
protected:
    struct heard {
        kit::sound recording;
        std::vector<kit::hearing> tracks;
    };

    heard play(const std::vector<kit::sound>& tracks) {
        std::vector<std::wstring> files;
        double seconds = 0;
        for (const kit::sound& track : tracks) {
            files.push_back(kit::fixtures::encoded(L"wav", track));
            seconds += track.seconds();
        }
        kit::recorder recorder;
        EXPECT_EQ(play_list(GetParam(), files, seconds), -1);
        heard result{recorder.stop()};
        for (const kit::sound& track : tracks) {
            if (kit::peak(track) == 0) { // there is nothing of it to find
                result.tracks.emplace_back();
                continue;
            }
            const std::optional<kit::hearing> found = kit::hear(result.recording, track);
            if (!found)
                throw std::runtime_error("a track is not heard at all");
            result.tracks.push_back(*found);
        }
        return result;
    }

    kit::loaded_libraries libraries{kit::stage::initialised};
    component_ptr<playback_settings> settings = first_component<playback_settings>();
};

constexpr size_t second = 44100;

TEST_P(track_edges, a_play_is_heard_to_its_last_sample) {
    const kit::sound music = kit::noise(3);
    const heard result = play({kit::silence(0.2) + music});
    const std::optional<kit::hearing> found = kit::hear(result.recording, music);
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->is_whole()) << testing::PrintToString(*found);
}

// Each track fades in over its first second and out over its last, and nothing else of it changes.
TEST_P(track_edges, fades_take_the_first_and_the_last_second_of_each_track) {
    settings->set_fade(true, 1000);
    const kit::sound a = kit::noise(4, 1), b = kit::noise(3, 2);
    const heard result = play({a, b});
    for (const kit::hearing& track : result.tracks) {
        EXPECT_NEAR(track.first, second, 10) << testing::PrintToString(track);
        EXPECT_NEAR(track.end, track.track_frames - second, 10) << testing::PrintToString(track);
        const kit::sound last_10_ms = result.recording.slice(track.track_end() - 441, 441);
        EXPECT_LT(kit::peak(last_10_ms), 0.5 * 0.011) << "the fade ends on the last sample";
    }
    EXPECT_GE(result.tracks[1].at, result.tracks[0].track_end()) << "the next track waits for the end of the last";
}

// The gain of the last 10 ms that are heard of a track of noise, which peaks at half of full scale.
double gain_at_the_end(const kit::sound& recording, std::ptrdiff_t end) {
    return kit::peak(recording.slice(size_t(end) - 441, 441)) / 0.5;
}

// The output holds less than the fade when the successor enters, or when a stopped track plays out what it holds:
// whatever it holds fades to silence by its last sample.
TEST_P(track_edges, a_fade_longer_than_what_is_left_ends_on_the_last_sample) {
    settings->set_fade(true, 3000);
    settings->set_auto_cross(true, -1500);
    const kit::sound music = kit::noise(5);
    const heard crossfade = play({music, kit::silence(4)});
    EXPECT_LT(gain_at_the_end(crossfade.recording, crossfade.tracks[0].track_end()), 0.011) << "under a crossfade";

    settings->set_auto_cross(false, 0);
    settings->set_force_cross(true, -1);
    play_manager* player = core::get_player(true);
    kit::recorder recorder;
    list_info track{.path = kit::fixtures::encoded(L"wav", kit::noise(8))};
    watcher.stopped = false;
    player->play(track);
    ASSERT_TRUE(kit::wait_until([&] { return player->get_position() > 3; }));
    player->stop(stop_reason::command);
    ASSERT_TRUE(kit::wait_until([&] { return watcher.has_stopped(track.path); }));
    const kit::sound stopped = kit::trim_silence(recorder.stop());
    EXPECT_LT(gain_at_the_end(stopped, std::ptrdiff_t(stopped.frames())), 0.011) << "stopped";
}

// The gain at which a track of noise is heard over 50 ms from its frame `first`, placed where `hear` found it. A tone
// beneath it does not correlate with it.
double gain_of(const kit::sound& recording, const kit::hearing& placed, const kit::sound& track, size_t first) {
    double across = 0, own = 0;
    for (size_t sample = first * 2; sample < (first + 2205) * 2; ++sample) {
        across += recording.samples.at(size_t(placed.at) * 2 + sample) * track.samples.at(sample);
        own += track.samples[sample] * track.samples[sample];
    }
    return across / own;
}

// Beneath the successor the outgoing track plays on, and its fade, however long, ends on its last sample: nothing of
// it is lost, also where the successor has another rate and so an output of its own format.
TEST_P(track_edges, beneath_a_crossfade_the_outgoing_track_fades_out_at_its_end) {
    const struct { int fade_ms, successor_rate; } rows[] = {{500, 44100}, {3000, 44100}, {500, 48000}};
    settings->set_auto_cross(true, -3000);
    for (const auto& row : rows) {
        settings->set_fade(true, row.fade_ms);
        const kit::sound outgoing = kit::noise(8);
        const std::vector<std::wstring> files{kit::fixtures::wav(outgoing),
                                              kit::fixtures::wav(kit::tone(1000, 4, 0.25, row.successor_rate))};
        kit::recorder recorder;
        ASSERT_EQ(play_list(GetParam(), files, 9), -1);
        const kit::sound recording = recorder.stop();
        const std::optional<kit::hearing> found = kit::hear(recording, outgoing);
        ASSERT_TRUE(found) << row.fade_ms << " ms, " << row.successor_rate
                           << " Hz: " << testing::PrintToString(recording);
        for (double before_end : {2.5, 1.0, 0.25, 0.05}) {
            const double middle = before_end - 0.025;
            const double expected = std::min(1.0, middle * 1000 / row.fade_ms);
            const size_t first = outgoing.frames() - size_t(before_end * second);
            EXPECT_NEAR(gain_of(recording, *found, outgoing, first), expected, 0.06)
                << row.fade_ms << " ms, " << row.successor_rate << " Hz, " << before_end << " s before the end";
        }
    }
}

// The first crossfade of a play, and one in a session that a crossfade started. Wine mixes every 20 ms, and a buffer
// that starts enters with the next period: a successor that misses the period of its crossfade point enters 20 ms late.
// The tracks last whole periods, so each point begins one; a point inside a period is met at the next.
constexpr size_t mixing_jitter = 441;

// A WaveOut successor is a stream of its own beside the outgoing one, not a buffer in the same mix. The sound server
// begins a new stream at its next block (the recorder's 50 ms), which no position that Wine reports shows, and Wine
// counts each stream's position in steps of its period: the successor enters within a block of its point, early or
// late by where its start fell in the server's block. A successor placed by the clock enters as late as its thread.
constexpr size_t server_block = 2205;

size_t join_jitter(std::wstring_view output) {
    return output == L"WaveOut" ? server_block : mixing_jitter;
}

TEST_P(track_edges, a_crossfade_with_fades_starts_the_next_track_two_seconds_before_the_end) {
    settings->set_fade(true, 1000);
    settings->set_auto_cross(true, -2000);
    const heard result = play({kit::noise(5, 1), kit::noise(6, 2), kit::noise(4, 3)});
    for (size_t index = 0; index < 2; ++index) {
        const kit::hearing &outgoing = result.tracks[index], &successor = result.tracks[index + 1];
        EXPECT_NEAR(outgoing.track_end() - successor.at, 2 * second, join_jitter(GetParam())) << index;
        EXPECT_NEAR(outgoing.end, outgoing.track_frames - 2 * second, join_jitter(GetParam()))
            << "alone until the next enters";
        // The outgoing track sounds beneath the successor to its last sample.
        EXPECT_NEAR(successor.first, 2 * second, join_jitter(GetParam())) << testing::PrintToString(successor);
    }
    EXPECT_NEAR(result.tracks[2].end, result.tracks[2].track_frames - second, 10) << "the last track fades out too";
}

// Holds up the outgoing session's thread as it asks for its successor, as a loaded machine may.
struct late_asker : static_component<play_callback> {
    play_manager* get_player() override { return core::get_player(true); }
    void on_next_track(const playback_thread*, const list_info&, const list_info* next) override {
        if (next)
            Sleep(delay_ms.exchange(0));
    }
    std::atomic<int> delay_ms = 0;
};
late_asker asker;
pointer_component_registrar<late_asker> asker_record(&asker);

// The successor's first sample falls on the crossfade point however late the threads run: the join is placed by the
// samples of both streams, not by when the successor began.
TEST_P(track_edges, a_crossfade_whose_threads_run_late_still_joins_at_its_point) {
    settings->set_fade(true, 1000);
    settings->set_auto_cross(true, -2000);
    for (int delay_ms : {60, 150}) {
        asker.delay_ms = delay_ms;
        const heard result = play({kit::noise(5, 1), kit::noise(4, 2)});
        EXPECT_NEAR(result.tracks[0].track_end() - result.tracks[1].at, 2 * second, join_jitter(GetParam()))
            << delay_ms;
    }
}

// Without fades the two overlap at full level: beneath the successor the outgoing one goes on unchanged to its end.
TEST_P(track_edges, a_crossfade_without_fades_overlaps_the_tracks_at_full_level) {
    settings->set_auto_cross(true, -2000);
    auto halved = [](kit::sound sound) {
        for (double& sample : sound.samples)
            sample = std::round(sample * 16384) / 32768;
        return sound;
    };
    const kit::sound a = halved(kit::noise(5, 1)), b = halved(kit::noise(4, 2));
    const heard result = play({a, b});
    const kit::hearing successor = result.tracks[1];
    EXPECT_EQ(successor.end, successor.track_frames);

    kit::sound outgoing = result.recording;
    for (size_t sample = 0; sample < b.samples.size(); ++sample)
        outgoing.samples.at(successor.at * 2 + sample) -= b.samples[sample];
    const std::optional<kit::hearing> found = kit::hear(outgoing, a);
    ASSERT_TRUE(found);
    EXPECT_NEAR(found->track_end() - successor.at, 2 * second, join_jitter(GetParam()));
    EXPECT_TRUE(found->is_whole()) << testing::PrintToString(*found);
}

// Turns ReplayGain on as the decoder reaches the end of a track, while the output holds its last seconds.
struct gain_switch : static_component<play_callback> {
    play_manager* get_player() override { return core::get_player(true); }
    void on_next_track(const playback_thread*, const list_info&, const list_info* next) override {
        if (next && armed.exchange(false))
            first_component<replaygain_applier>()->set_mode(replaygain_mode::track);
    }
    std::atomic<bool> armed = false;
};
gain_switch switcher;
pointer_component_registrar<gain_switch> switcher_record(&switcher);

// A change of ReplayGain is heard at once, in what the output already holds, and on across a gapless join: every frame
// of both tracks arrives once, as it was up to the change and at its gain from there on.
TEST_P(track_edges, a_replaygain_mode_changed_before_a_gapless_join_is_heard_at_once_and_across_it) {
    first_component<replaygain_applier>()->set_preamp(0);
    const kit::sound a = kit::noise(4, 1), b = kit::noise(3, 2), music = a + b;
    const kit::command tag{"-metadata", "REPLAYGAIN_TRACK_GAIN=-6.02 dB"};
    const std::vector<std::wstring> files{kit::fixtures::encoded(L"flac", kit::silence(0.2) + a, tag),
                                          kit::fixtures::encoded(L"flac", b, tag)};
    kit::recorder recorder;
    switcher.armed = true;
    EXPECT_EQ(play_list(GetParam(), files, music.seconds() + 0.2), -1);
    const kit::sound recording = recorder.stop();

    const std::optional<kit::hearing> unchanged = kit::hear(recording, music);
    ASSERT_TRUE(unchanged);
    ASSERT_EQ(unchanged->first, 0u) << testing::PrintToString(*unchanged);
    EXPECT_GT(a.frames() - std::min(unchanged->end, a.frames()), second) << "heard only at the end of what was held";
    const double factor = std::pow(10, -6.02 / 20);
    size_t wrong = 0;
    for (size_t sample = unchanged->end * 2; sample < music.samples.size(); ++sample) {
        const double expected = std::clamp(std::nearbyint(music.samples[sample] * 32768 * factor), -32768.0, 32767.0);
        const size_t recorded = size_t(unchanged->at) * 2 + sample;
        wrong += recorded >= recording.samples.size() || std::abs(recording.samples[recorded] * 32768 - expected) > 1.5;
    }
    EXPECT_EQ(wrong, 0u) << "samples not heard once at their gain, of " << music.samples.size() - unchanged->end * 2;
    EXPECT_EQ(kit::peak(recording.slice(size_t(unchanged->track_end()))), 0) << "heard again after the end";
}

INSTANTIATE_TEST_SUITE_P(outputs, track_edges, testing::Values(L"DirectSound", L"WaveOut"),
                         [](const testing::TestParamInfo<const wchar_t*>& info) {
                             return std::wstring_view(info.param) == L"WaveOut" ? "waveout" : "directsound";
                         });

} // namespace
