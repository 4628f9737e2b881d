/*
 * Plays short lists of generated noise through the player and checks which events a registered
 * handler hears, and in what order. The fixture writes the playback settings, loads the libraries,
 * fills the playlist and plays its first entry. heard_after then waits until enough sessions have
 * ended and returns the log. The log and the session count are globals, because the registered
 * components that fill them are separate from the fixture.
 */
#include "common/core/config_section.h"
#include "common/core/core.h"
#include "contracts/event_def.h"
#include "contracts/event_handler.h"
#include "contracts/play_callback.h"
#include "contracts/play_manager.h"
#include "tests/kit/files.h"
#include "tests/kit/fixtures.h"
#include "tests/kit/libraries.h"
#include "tests/kit/wait.h"

#include <gmock/gmock.h>
#include <mutex>

namespace {

using testing::ElementsAre;

const std::wstring play = L"강제 재생 시작", stop = L"강제 재생 정지", started = L"트랙이 시작될 때",
                   changed = L"트랙이 바뀔 때", finished = L"플레이 리스트 재생 완료시";

std::mutex lock;
std::vector<std::wstring> heard;
std::atomic<int> ended_sessions = 0;

struct listener : static_component<event_handler> {
    void on_event(event_type, component* subject, int) override {
        std::lock_guard guard(lock);
        heard.push_back(static_cast<event_def*>(subject)->get_description());
    }
};

struct session_counter : static_component<play_callback> {
    play_manager* get_player() override { return core::get_player(true); }
    void on_track_stop(const playback_thread*, const list_info&, stop_reason) override { ++ended_sessions; }
};

static_component_registrar<listener> listener_record;
static_component_registrar<session_counter> counter_record;

class events : public testing::Test {
protected:
    // A length of 0 stands for a missing file.
    play_manager& start(std::initializer_list<double> lengths, int gap_ms = 0) {
        // These settings are written before the libraries start, so that they are in place when
        // the player is created. A gap of 0 turns the automatic transition off; -500 turns it on
        // with a negative length, which makes the tracks overlap.
        config_section engine(L"vumo_playback.dll");
        engine.write(L"output", L"WaveOut");
        engine.write_int(L"auto_cross_enable", gap_ms != 0);
        engine.write_int(L"auto_cross_length", gap_ms);
        libraries.emplace(kit::stage::started);

        play_manager& player = *core::get_player(true);
        playlist& list = *player.get_active_playlist();
        for (double seconds : lengths) {
            list_info track{.path = seconds ? kit::fixtures::wav(kit::noise(seconds)) : kit::temp_path(L"missing.wav")};
            list.add_entries({&track});
        }
        // Drops what was heard during loading, so that the log begins with the play command.
        heard.clear();
        player.play(*list.entry_at(0));
        return player;
    }

    std::vector<std::wstring> heard_after(int sessions) {
        EXPECT_TRUE(kit::wait_until([&] { return ended_sessions >= sessions; }));
        // Events may still arrive after the last session has ended, such as the one for a finished
        // list. The extra time also lets an unwanted event show up.
        kit::pump_for(200);
        std::lock_guard guard(lock);
        return heard;
    }

    // Optional, so that loading can wait until start has written the settings.
    std::optional<kit::loaded_libraries> libraries;
};

TEST_F(events, of_a_gapless_list_played_to_its_end) {
    start({1, 0.1});
    // Both tracks run in one session, so a single stop is awaited although two starts are heard.
    EXPECT_THAT(heard_after(1), ElementsAre(play, started, changed, started, finished));
}

TEST_F(events, of_a_stop) {
    play_manager& player = start({20});
    // Makes sure that the stop meets a track that is already playing.
    ASSERT_TRUE(kit::wait_until([&] { return player.get_position() > 0; }));
    player.stop(stop_reason::command);
    EXPECT_THAT(heard_after(1), ElementsAre(play, started, stop));
}

TEST_F(events, an_error_is_not_the_end_of_the_list) {
    start({1, 0, 1});
    // Play ends at the entry without a file: the third track never starts, and neither the stop
    // nor the finished event is heard.
    EXPECT_THAT(heard_after(1), ElementsAre(play, started));
}

TEST_F(events, a_crossfade_is_not_the_end_of_the_list) {
    start({3, 3}, -500);
    // Crossfaded tracks have a session each, hence two stops. Just the counts and the last event
    // are checked, not the order in between.
    const std::vector<std::wstring> all = heard_after(2);
    EXPECT_EQ(std::ranges::count(all, started), 2);
    EXPECT_EQ(std::ranges::count(all, finished), 1);
    EXPECT_EQ(all.back(), finished);
}

} // namespace
