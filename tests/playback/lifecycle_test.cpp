/*
 * Starts, replaces, pauses and quits sessions of the engine and checks that they come to their
 * end. The evidence is what the rig records, which is the reports of the main player and the audio
 * of each device, and, for sessions that would linger unseen, the number of threads in the
 * process.
 */
#include "common/core/handles.h"
#include "contracts/app_lifecycle.h"
#include "tests/playback/rig.h"

#include <random>
#include <tlhelp32.h>

namespace {

using lifecycle = engine_test;

int thread_count() {
    // The snapshot holds the threads of the whole system whatever process id is passed, so the
    // loop counts only those of this process.
    const unique_handle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    THREADENTRY32 entry{};
    // Thread32First fails unless the size is set.
    entry.dwSize = sizeof entry;
    int count = 0;
    for (BOOL found = Thread32First(snapshot.get(), &entry); found; found = Thread32Next(snapshot.get(), &entry))
        count += entry.th32OwnerProcessID == GetCurrentProcessId();
    return count;
}

int count_starting_with(const lines& reports, const char* word) {
    return std::ranges::count_if(reports, [&](const std::string& report) { return report.starts_with(word); });
}

} // namespace

TEST_F(lifecycle, a_core_without_a_session_keeps_the_volume_for_the_next) {
    engine->set_volume(500);
    engine->seek(3);
    engine->toggle_pause();
    engine->stop(stop_reason::command);
    // Without a session the answer is 1000; the 500 shows once a track has been played.
    EXPECT_EQ(engine->get_volume(), 1000);
    EXPECT_FALSE(engine->is_playing() || engine->is_paused() || engine->can_seek() || engine->get_format());

    play_to_the_end({track_of(L"a", kit::noise(0.1))});
    EXPECT_EQ(engine->get_volume(), 500);
}

TEST_F(lifecycle, a_replaced_session_plays_on) {
    const kit::sound a = kit::noise(1, 1), b = kit::noise(1, 2);
    // The device queues half a second, so the clock stops with part of a still unwritten. Playing
    // b starts it again, and the rest of a must still come.
    play_and_hold({track_of(L"a", a)});
    play_to_the_end({track_of(L"b", b)});
    EXPECT_EQ(device_at(0).heard(), a);
    EXPECT_EQ(device_at(1).heard(), b);
}

TEST_F(lifecycle, a_stop_gets_through_to_an_output_that_takes_nothing) {
    // The shorter one is stopped while it plays out.
    for (double seconds : {2.0, 0.3}) {
        // A report left from the first round would satisfy the wait at once.
        rig()->reports.clear();
        play_and_hold({track_of(L"a", kit::noise(seconds))});
        engine->stop(stop_reason::command);
        engine->stop(stop_reason::replaced);
        wait_for("stop a 0");
    }
}

TEST_F(lifecycle, quitting_ends_sessions_that_are_writing_paused_or_draining) {
    const int threads_before = thread_count();
    play_and_hold({track_of(L"writing", kit::noise(2))});
    // Shorter than the half second that the device queues, so it is all written and only has to
    // play out.
    play_and_hold({track_of(L"draining", kit::noise(0.2))});
    play_and_hold({track_of(L"paused", kit::noise(2))});
    // The pause reaches the two that were replaced too, since they are still heard.
    engine->toggle_pause();
    ASSERT_TRUE(kit::wait_until([] { return std::ranges::count(reports(), "pause 1") == 3; }));
    // Now only the quit hooks can end the sessions, as the fixture stops an engine only while it
    // holds one.
    engine.reset();
    rig()->reports.clear();

    for (auto hook : components<app_lifecycle>())
        hook->on_quit();
    // Not waited for: the sessions must have ended when on_quit returns. Their threads may take a
    // moment longer.
    EXPECT_THAT(reports(), testing::UnorderedElementsAre("stop writing 0", "stop draining 0", "stop paused 0"));
    EXPECT_TRUE(kit::wait_until([&] { return thread_count() == threads_before; }));
}

TEST_F(lifecycle, thousands_of_random_commands_leave_no_thread_behind) {
    const int threads_before = thread_count();
    const list_info tracks[] = {track_of(L"a", kit::noise(3)), track_of(L"b", kit::silence(1) + kit::noise(0.7)),
                                track_of(L"c", kit::noise(0.05, 1, 22050, 1)), track_of(L"empty", {}), list_info()};
    // A fixed seed gives the same commands in each run, though not the same timing.
    std::mt19937 random(5);
    auto below = [&](int limit) { return static_cast<int>(random() % limit); };
    auto any_track = [&] { return tracks[below(std::size(tracks))]; };
    int plays = 0;

    const std::function<void()> commands[] = {
        [&] {
            // The old session may still be heard while a newly fetched engine plays, so several
            // can overlap.
            engine->stop(stop_reason::replaced);
            engine = first_component<playback_core>();
            rig()->upcoming = {any_track(), any_track()};
            plays += engine->play(any_track(), scripted_player());
        },
        [&] { engine->seek(below(400) / 100.0 - 0.5); },
        [&] { engine->seek(below(100) / 100.0); },
        [&] { engine->toggle_pause(); },
        [&] { below(3) ? engine->set_volume(below(1001)) : engine->stop(stop_reason::command); },
        [&] { rig()->clock_runs = below(4); },
        [&] {
            settings->set_auto_cross(below(2), below(1500) - 1000);
            settings->set_force_cross(below(2), -1000);
            settings->set_fade(below(2), 500);
            settings->set_remove_silence(below(2), silence_method{below(2)}, 100, -40, 500);
            settings->set_output(below(2) ? L"DirectSound" : L"Other");
        },
        [&] { kit::pump_for(below(8)); },
    };
    for (int i = 0; i < 5000; ++i)
        commands[below(std::size(commands))]();
    engine->stop(stop_reason::command);
    run_to_the_end();

    EXPECT_TRUE(kit::wait_until([&] { return thread_count() == threads_before; }));
    // plays counts the starts that succeeded, and each owes at least one stop report.
    EXPECT_GE(count_starting_with(reports(), "stop"), plays);
    EXPECT_GT(count_starting_with(reports(), "seek"), 0);
}
