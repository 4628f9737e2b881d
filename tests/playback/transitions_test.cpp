/*
 * Checks how one track gives way to the next: gapless on one output, after a gap of silence, or
 * overlapped on two outputs with fades. A positive automatic cross time means a gap and a negative
 * one an overlap, while the forced one applies when a track is replaced by command. Tests halt the
 * clock where the moment of a command matters, and compare exact samples, device calls and the
 * order of reports.
 */
#include "tests/playback/rig.h"

using testing::Contains;
using testing::ElementsAre;
using testing::Not;

namespace {

using transitions = engine_test;

// Every sample is 16384.
kit::sound steady(double seconds) {
    kit::sound level = kit::silence(seconds);
    std::ranges::fill(level.samples, 0.5);
    return level;
}

double level_at(const kit::sound& audio, size_t frame) {
    // Reads the second channel, so the sound needs at least two, and scales back to 16-bit units.
    // at() throws for a frame beyond the end.
    return audio.samples.at(frame * audio.channels + 1) * 32768;
}

} // namespace

TEST_F(transitions, tracks_cut_from_one_signal_leave_as_that_signal_on_one_output) {
    const kit::sound whole = kit::noise(4);
    const size_t cut = 77'777;
    play_to_the_end({track_of(L"a", whole.slice(0, cut)), track_of(L"b", whole.slice(cut))});

    ASSERT_EQ(rig()->devices.size(), 1u);
    EXPECT_EQ(device_at(0).heard(), whole);
    EXPECT_THAT(reports(), ElementsAre("start a", "next b", "start b gapless", "next -", "stop b 1"));
    // The second is announced when it is heard, half a second after it was opened.
    EXPECT_NEAR(rig()->frames_heard_at_start.at(1), cut + 2048, 2048);
    // Duration and position are those of the second track alone, 98623 frames or about 2.24 s, not
    // of the whole output.
    const play_status last = rig()->statuses.back();
    EXPECT_NEAR(last.duration, whole.slice(cut).seconds(), 1e-6);
    EXPECT_NEAR(last.position, last.duration, 0.13);
}

TEST_F(transitions, each_track_is_announced_once_whatever_its_length_and_its_claims) {
    const std::vector<kit::sound> parts{kit::noise(2, 1), kit::noise(0.05, 2), kit::noise(1, 3), kit::noise(1, 4),
                                        kit::noise(0.01, 5)};
    // The declared lengths are wrong on purpose: 0.4 s for a track of 2 s, 60 s for one of 1 s,
    // and 0 for unknown. Ends must be found from the data, or samples would be lost or starts
    // announced twice.
    play_to_the_end({track_of(L"longer", parts[0], 0.4), track_of(L"brief", parts[1]),
                     track_of(L"shorter", parts[2], 60), track_of(L"unknown", parts[3], 0),
                     track_of(L"last", parts[4])});

    lines starts = reports();
    std::erase_if(starts, [](const std::string& report) { return !report.starts_with("start"); });
    EXPECT_THAT(starts, ElementsAre("start longer", "start brief gapless", "start shorter gapless",
                                    "start unknown gapless", "start last gapless"));
    EXPECT_EQ(device_at(0).heard(), parts[0] + parts[1] + parts[2] + parts[3] + parts[4]);
}

TEST_F(transitions, a_gap_of_two_seconds_is_88200_silent_frames) {
    settings->set_auto_cross(true, 2000);
    const kit::sound a = kit::noise(1, 1), b = kit::noise(1, 2), gap = kit::silence(2);
    ASSERT_EQ(gap.frames(), 88200u);
    play_to_the_end({track_of(L"a", a), track_of(L"b", b)});

    // The gap follows the last track as well, although nothing comes after it.
    EXPECT_EQ(device_at(0).heard(), a + gap + b + gap);
    EXPECT_NEAR(rig()->frames_heard_at_start.at(1), 3 * 44100 + 2048, 2048);
}

TEST_F(transitions, a_crossfade_overlaps_two_outputs) {
    settings->set_auto_cross(true, -2000);
    settings->set_fade(true, 500);
    const kit::sound a = kit::noise(5, 1), b = kit::noise(3, 2);
    engine->set_volume(700);
    play_and_hold({track_of(L"a", a), track_of(L"b", b)});
    // Steps the first device by 0.1 s and waits until the engine has filled it again, so the
    // overlap point is met to within a step. Once the fade-out is ordered the successor is on its
    // way, and waiting for its start keeps the loop from playing the old track too far.
    while (rig()->devices.size() == 1) {
        rig()->devices[0].play(0.1);
        ASSERT_TRUE(kit::wait_until([] { return rig()->devices[0].starved_of_room; }));
        if (device_at(0).calls.back() == "fade_out 500")
            wait_for("start b");
    }
    wait_for("start b");
    wait_for_a_full_device();

    // A copy, which stays as it was at the handover while the session plays on.
    const device old = device_at(0);
    EXPECT_NEAR(old.heard().seconds(), 3.05, 0.11);
    EXPECT_FALSE(old.released);
    EXPECT_GT(old.queued.size(), 0u);
    EXPECT_THAT(device_at(1).calls, Contains("volume 700"));

    // Beneath the successor the outgoing track plays on to its last sample, where its fade ends.
    run_to_the_end();
    const kit::sound outgoing = device_at(0).heard();
    EXPECT_EQ(outgoing.seconds(), a.seconds());
    EXPECT_EQ(outgoing.between(0.5, 4.5), a.between(0.5, 4.5));
    // With 10 ms left of a 500 ms fade the gain is at most 0.02, so 0.03 leaves some margin.
    EXPECT_LT(kit::peak(outgoing.between(4.99, 5)), 0.5 * 0.03);
    EXPECT_EQ(device_at(1).heard().between(0.5, 2.5), b.between(0.5, 2.5)) << "the last track is played to its fade";
    EXPECT_THAT(reports(), testing::IsSupersetOf({"next b", "stop a 1", "next -", "stop b 1"}));
}

TEST_F(transitions, a_command_at_the_crossfade_point_holds_for_the_successor) {
    settings->set_auto_cross(true, -1000);
    const list_info a = track_of(L"a", kit::noise(2)), b = track_of(L"b", kit::noise(2));

    // The hook runs inside get_next, which is the crossfade point. The answer still arrives and is
    // reported as "next b", but the stop must keep that track from starting.
    rig()->when_asked_for_next = [&] { engine->stop(stop_reason::command); };
    play_to_the_end({a, b});
    EXPECT_THAT(reports(), ElementsAre("start a", "next b", "stop a 0"));

    // Both pause, and both go on together.
    rig()->when_asked_for_next = [&] { engine->toggle_pause(); };
    play({a, b});
    wait_for("start b");
    wait_for("pause 1");
    EXPECT_TRUE(engine->is_paused());
    // The first half ended in "stop a 0", so its reports cannot be mistaken for this one. The
    // outgoing track has to be paused too, or it would play out and stop here.
    EXPECT_THAT(reports(), Not(Contains("stop a 1")));
    engine->toggle_pause();
    wait_for("stop a 1");
}

TEST_F(transitions, a_track_shorter_than_the_overlap_is_still_heard) {
    settings->set_auto_cross(true, -10000);
    play_to_the_end({track_of(L"a", kit::noise(2)), track_of(L"b", kit::noise(1))});
    EXPECT_GE(device_at(0).heard().seconds(), 1);
}

TEST_F(transitions, an_overlap_begins_even_if_the_output_keeps_the_end_of_the_track) {
    settings->set_auto_cross(true, -1);
    rig()->clock_runs = false;
    // With the clock halted the 0.2 s stay queued and is_drained keeps answering false. The length
    // is unknown as well, so the overlap cannot wait for either.
    play({track_of(L"a", kit::noise(0.2), 0), track_of(L"b", kit::noise(1))});
    wait_for("start b");
}

TEST_F(transitions, a_session_whose_core_was_released_starts_no_successor) {
    settings->set_auto_cross(true, -1000);
    const kit::sound a = kit::noise(3);
    play_and_hold({track_of(L"a", a), track_of(L"b", a)});
    engine.reset();
    rig()->clock_runs = true;
    wait_for("stop a 1");

    // The running track is heard to its end without the core, but "next b" is missing.
    EXPECT_THAT(reports(), ElementsAre("start a", "stop a 1"));
    EXPECT_EQ(device_at(0).heard(), a);
}

// The fade-out ends on the track's last sample, however much the output holds then.
TEST_F(transitions, every_track_fades_in_and_out_along_straight_lines) {
    settings->set_fade(true, 1000);
    play_to_the_end({track_of(L"a", steady(2.5)), track_of(L"b", steady(2.5))});

    const kit::sound heard = device_at(0).heard();
    ASSERT_EQ(heard.frames(), 2 * 110'250u);
    for (size_t start : {0, 110'250})
        for (size_t frame : {0, 1, 4096, 22050, 44099, 44100, 66150, 66151, 88200, 110'249}) {
            // The smallest of rise, full level and fall. At frame 88200 the fall gives 22050 /
            // 44100, so the level is 8192; at 66150 it is still exactly 1, and one frame later it
            // begins to drop. The tolerance of 0.5 allows for rounding to whole samples.
            const double gain = std::min({frame / 44100.0, 1.0, (110'250 - frame) / 44100.0});
            EXPECT_NEAR(level_at(heard, start + frame), 16384 * gain, 0.5) << start + frame;
        }
}

TEST_F(transitions, a_seek_fades_in) {
    settings->set_seek_fade(true, 200);
    play_and_hold({track_of(L"a", steady(3))});
    engine->seek(2);
    wait_for("seek 2");
    run_to_the_end();

    const kit::sound heard = device_at(0).heard();
    // 200 ms are 8820 frames, so the gain is a half at frame 4410.
    EXPECT_THAT((std::vector{level_at(heard, 0), level_at(heard, 4410), level_at(heard, 8820)}),
                ElementsAre(0, 8192, 16384));
    EXPECT_THAT(device_at(0).calls, Contains("seek 2 200"));
}

// Without a fade to play out, only the forced crossfade lets the track that was replaced sound on; a Stop ends it at
// once, as it does under the automatic crossfade, for it is followed by no track to sound beneath.
TEST_F(transitions, a_stopped_session_plays_out_only_for_a_crossfade) {
    struct row {
        int forced_ms, automatic_ms;
        bool paused;
        stop_reason reason;
        bool plays_out;
    };
    constexpr stop_reason replaced = stop_reason::replaced, command = stop_reason::command;
    // Row by row: no cross at all, the shortest forced overlap, an automatic overlap and an
    // automatic gap that do not count for a replaced track, a forced overlap during a pause, and a
    // stop by command.
    for (row setting : {row{0, 0, false, replaced, false}, row{-1, 0, false, replaced, true},
                        row{0, -2000, false, replaced, false}, row{0, 2000, false, replaced, false},
                        row{-1000, 0, true, replaced, false}, row{-1, 0, false, command, false}}) {
        settings->set_force_cross(true, setting.forced_ms);
        settings->set_auto_cross(true, setting.automatic_ms);
        rig()->reports.clear();
        play_and_hold({track_of(L"a", kit::noise(2.1)), track_of(L"b", kit::noise(1))});
        if (setting.paused) {
            engine->toggle_pause();
            wait_for("pause 1");
        }
        engine->stop(setting.reason);
        // The clock must stay halted until the output has the order to fade, or more of the track
        // would be heard than was queued at the stop.
        ASSERT_TRUE(kit::wait_until([] { return std::ranges::count(rig()->devices.back().calls, "fade_out 0") > 0; }));
        run_to_the_end();

        const int reason = static_cast<int>(setting.reason);
        // Half a second is what the full device held when the stop came; otherwise the queue is
        // dropped unheard.
        EXPECT_EQ(rig()->devices.back().heard().seconds(), setting.plays_out ? 0.5 : 0)
            << setting.forced_ms << " stop " << reason;
        EXPECT_EQ(reports().back(), "stop a " + std::to_string(reason));
        EXPECT_THAT(reports(), Not(Contains("next b")));
    }
}

TEST_F(transitions, the_played_samples_fade_out_with_the_output) {
    settings->set_fade(true, 200);
    settings->set_force_cross(true, -1000);
    settings->set_visual(true, 50);
    play_and_hold({track_of(L"a", steady(3))});
    engine->stop(stop_reason::command);
    ASSERT_TRUE(kit::wait_until([] { return device_at(0).calls.back() == "fade_out 200"; }));
    run_to_the_end();

    // The reports begin 100 ms in. The fade-in has risen to a half there, and the fade-out has fallen as far.
    const kit::sound tapped = kit::from_pcm(rig()->tapped_audio);
    // Half of the fade-in times half of the fade-out leaves a quarter of 16384. After 4410 more
    // frames the fade-out has reached zero, yet the tap goes on through the silent rest of the
    // queue.
    EXPECT_NEAR(level_at(tapped, 0), 4096, 1);
    EXPECT_EQ(kit::peak(tapped.slice(4410)), 0);
    EXPECT_GT(tapped.seconds(), 0.25);
    // The drawing is of the track as it was, not of the fade that the output applies to its queue.
    ASSERT_FALSE(rig()->visuals.empty());
    const kit::sound drawn = kit::from_pcm(rig()->visuals.back());
    ASSERT_GT(drawn.frames(), 0u);
    EXPECT_EQ(level_at(drawn, drawn.frames() - 1), 16384);
}

// What the listeners are given of a track that hands over to its successor fades as its output does.
TEST_F(transitions, the_played_samples_fade_out_beneath_a_successor) {
    settings->set_fade(true, 200);
    settings->set_auto_cross(true, -300);
    play_to_the_end({track_of(L"a", steady(2)), track_of(L"b", kit::silence(1))});

    // The successor is silent, so the last sound left after trimming belongs to the outgoing
    // track.
    const kit::sound tapped = kit::trim_silence(kit::from_pcm(rig()->tapped_audio));
    ASSERT_GT(tapped.frames(), 0u);
    EXPECT_LT(level_at(tapped, tapped.frames() - 1), 100);
}

TEST_F(transitions, a_track_is_heard_to_its_end_before_one_of_another_format) {
    const kit::sound first = kit::noise(1.3), second = kit::noise(0.7, 2, 48000, 1);
    play_to_the_end({track_of(L"a", first), track_of(L"b", second)});

    // The device drops its queue when the format changes, so a switch made too early would lose up
    // to half a second of the first track. Raw bytes are compared because the two formats do not
    // fit into one sound.
    EXPECT_TRUE(device_at(0).played == kit::to_pcm(first) + kit::to_pcm(second));
    EXPECT_THAT(reports(), Contains("start b gapless"));
}
