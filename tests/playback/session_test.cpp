/*
 * Runs single sessions of the engine and checks what a listener hears and what the callbacks are
 * told, through failures, seeks, pauses, buffering and changes of output, volume and settings.
 * Most tests start with the clock halted, so the device fills up and stays at a known point. They
 * then give a command, wait for its trace in the journal or on the device, let the clock run and
 * compare samples.
 */
#include "tests/kit/files.h"
#include "tests/playback/rig.h"

using testing::Contains;
using testing::ElementsAre;
using testing::IsSupersetOf;

using session = engine_test;

TEST_F(session, each_failure_is_reported_and_followed_by_one_stop) {
    auto reports_for = [&](const std::wstring& path) {
        rig()->reports.clear();
        list_info track;
        track.path = path;
        track.title = L"a";
        // The track is queued twice so that a session which went on after the failure would add
        // the second one's reports to the list.
        play_to_the_end({track, track});
        return reports();
    };
    const std::wstring good = track_of(L"a", kit::noise(1)).path;

    EXPECT_THAT(reports_for(kit::temp_path(L"missing.raw")), ElementsAre("error 0", "stop a 1"));
    EXPECT_THAT(reports_for(kit::temp_file(L"text.raw", "no audio")), ElementsAre("error 1", "stop a 1"));
    // The header that raw_input reads from this file is all zeros, so its format has no channels
    // and no rate and has to be refused before a start is reported.
    EXPECT_THAT(reports_for(kit::temp_file(L"no channels.raw", std::string(99, 0))),
                ElementsAre("error 1", "stop a 1"));
    rig()->writes_fail = true;
    EXPECT_THAT(reports_for(good), ElementsAre("start a", "error 2", "stop a 1"));
    // No output is registered under this name. Writes still fail as well, but here the session
    // ends before "start a", which tells the two failures apart.
    settings->set_output(L"Unplugged");
    EXPECT_THAT(reports_for(good), ElementsAre("error 2", "stop a 1"));
}

TEST_F(session, a_seek_goes_on_from_that_sample) {
    const kit::sound audio = kit::noise(4);
    play_and_hold({track_of(L"a", audio)});
    EXPECT_TRUE(engine->can_seek());
    EXPECT_EQ(engine->get_format()->duration, 4);
    engine->seek(2.5);
    EXPECT_NEAR(engine->get_position(), 2.5, 1e-6);
    wait_for("seek 2.5");
    wait_for_a_full_device();
    // The refilled device now holds samples after 2.5 s that nobody has heard, as the clock stands
    // still. The position must not count them.
    EXPECT_NEAR(engine->get_position(), 2.5, 1e-6);

    run_to_the_end();
    EXPECT_EQ(device_at(0).heard(), audio.between(2.5, 4));
    EXPECT_NEAR(engine->get_position(), 4, 0.03);
}

TEST_F(session, a_seek_after_the_decoder_has_finished_plays_on) {
    // 0.4 s fits into the half second that a device holds, so the decoder has reached the end of
    // the file before the seek and must be set going again. The gap follows the last track too.
    const kit::sound audio = kit::noise(0.4);
    for (int gap_ms : {0, 1000}) {
        settings->set_auto_cross(true, gap_ms);
        rig()->reports.clear();
        play_and_hold({track_of(L"a", audio)});
        engine->seek(0.1);
        wait_for("seek 0.1");
        run_to_the_end();
        EXPECT_EQ(rig()->devices.back().heard(), audio.between(0.1, 0.4) + kit::silence(gap_ms / 1000.0));
    }
}

TEST_F(session, a_pause_halts_the_output_and_loses_nothing) {
    // The shorter one is paused while it plays out.
    for (const kit::sound& audio : {kit::noise(2), kit::noise(0.3)}) {
        rig()->reports.clear();
        play_and_hold({track_of(L"a", audio)});
        engine->toggle_pause();
        wait_for("pause 1");
        // The clock runs again, but a paused device plays nothing; the wait gives a pause that
        // does not hold time to show itself.
        rig()->clock_runs = true;
        kit::pump_for(150);
        EXPECT_TRUE(engine->is_paused() && engine->is_playing());
        EXPECT_TRUE(rig()->devices.back().paused);

        engine->toggle_pause();
        run_to_the_end();
        EXPECT_EQ(rig()->devices.back().heard(), audio);
        EXPECT_THAT(reports(), Contains("pause 0"));
    }
}

TEST_F(session, the_output_waits_while_the_source_buffers) {
    const kit::sound audio = kit::noise(2);
    play_and_hold({track_of(L"a", audio)});
    rig()->input_buffers = true;
    ASSERT_TRUE(kit::wait_until([] { return device_at(0).paused; }));
    rig()->input_buffers = false;
    run_to_the_end();

    EXPECT_EQ(device_at(0).heard(), audio);
    // The exact list shows that a halt for buffering is not reported as a pause.
    EXPECT_THAT(reports(), ElementsAre("start a", "next -", "stop a 1"));
}

TEST_F(session, a_new_output_takes_over_with_the_volume_and_mute) {
    const kit::sound audio = kit::noise(2);
    play_and_hold({track_of(L"a", audio)});
    engine->set_volume(300);
    engine->set_mute(true);
    ASSERT_TRUE(kit::wait_until([] { return device_at(0).calls.back() == "mute 1"; }));
    settings->set_output(L"oTHER");
    ASSERT_TRUE(kit::wait_until([] { return rig()->devices.size() == 2; }));
    run_to_the_end();

    EXPECT_THAT(device_at(0).calls, Contains("volume 300"));
    EXPECT_THAT(device_at(1).calls, IsSupersetOf({"volume 300", "mute 1"}));
    // The first device never played, as the clock was halted. The second goes on behind what the
    // first was given, with no sample lost or repeated.
    EXPECT_EQ(device_at(0).written() + device_at(1).heard(), audio);
    EXPECT_EQ(rig()->devices.size(), 2u);
}

TEST_F(session, the_played_samples_are_unbroken_and_follow_the_volume_but_not_mute) {
    const kit::sound audio = kit::noise(3);
    engine->set_volume(500);
    engine->set_mute(true);
    play_to_the_end({track_of(L"a", audio.slice(0, 50'000)), track_of(L"b", audio.slice(50'000))});

    // The reports begin 4410 frames in, and volume 500 halves each sample, rounded to 16 bits with
    // ties to even: a sample of 3 becomes 1.5 and then 2, and one of 5 becomes 2.5 and then 2.
    kit::sound expected = audio.slice(4410);
    for (double& sample : expected.samples)
        sample = std::nearbyint(sample * 16384) / 32768;
    EXPECT_EQ(kit::from_pcm(rig()->tapped_audio), expected);
    EXPECT_EQ(device_at(0).heard(), audio) << "the output applies the volume itself";
}

TEST_F(session, visual_data_begins_at_the_play_position_whatever_the_volume) {
    const kit::sound audio = kit::noise(3);
    engine->set_volume(500);
    settings->set_visual(true, 250);
    play_to_the_end({track_of(L"a", audio)});

    const std::vector<std::string> visuals = rig()->visuals;
    ASSERT_GE(visuals.size(), 8u);
    size_t position = 0;
    for (size_t i = 0; i < 7; ++i) {
        const kit::sound shown = kit::from_pcm(visuals[i]);
        EXPECT_GE(shown.seconds(), 0.25);
        position += shown.frames();
        // The length is added before the comparison because a block is shown only after as much
        // has been played. If each holds 11025 frames, the first begins at frame 11025 and the
        // second at 22050.
        EXPECT_EQ(kit::find(audio, shown), position);
    }

    settings->set_visual(false, 250);
    play_to_the_end({track_of(L"a", audio)});
    EXPECT_EQ(rig()->visuals.size(), visuals.size());
}

TEST_F(session, only_the_main_player_follows_the_settings) {
    settings->set_output(L"Other");
    settings->set_resolution(3);
    settings->set_dither(2);
    settings->set_priority(playback_priority::time_critical);
    settings->set_fade(true, 1000);
    const kit::sound audio = kit::noise(1);

    ASSERT_TRUE(engine->play(track_of(L"a", audio), scripted_player(false)));
    run_to_the_end();
    EXPECT_EQ(rig()->input_request, "mini 0 0");
    EXPECT_EQ(device_at(0).name, L"DirectSound");
    // An exact match also shows that the fade of 1000 ms set above was not applied to this player.
    EXPECT_EQ(device_at(0).heard(), audio);
    EXPECT_TRUE(reports().empty());
    EXPECT_TRUE(rig()->visuals.empty());

    play_to_the_end({track_of(L"a", audio)});
    EXPECT_EQ(rig()->input_request, "main 3 2");
    EXPECT_EQ(device_at(1).name, L"Other");
    EXPECT_EQ(device_at(1).thread_priority, THREAD_PRIORITY_TIME_CRITICAL);
    EXPECT_EQ(rig()->reports_to_the_other_player, 1);
}
