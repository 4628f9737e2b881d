// A queued entry is heard next, whatever the listener does while the decoder has already taken it and the track
// before it still sounds: until it is heard it stays in the queue, and only Next plays it at once.
//
// Each track is a tone of its own, so the order in which the tracks are heard can be read from the recording.
#include "common/core/core.h"
#include "contracts/play_manager.h"
#include "contracts/playback_settings.h"
#include "contracts/playlist.h"
#include "tests/kit/fixtures.h"
#include "tests/kit/libraries.h"
#include "tests/kit/recorder.h"
#include "tests/kit/wait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Five rows, of which the fourth is queued while the first plays.
constexpr int track_count = 5;
constexpr int queued = 3;
constexpr double track_seconds = 4;
constexpr double tone_amplitude = 0.25;
// The decoder has gone on to the queued track about 2 s, what the output holds, before the join.
constexpr double before_the_join = track_seconds - 0.6;
// What reaches the sink lags what the player was told by the sink's period and the recorder's own latency.
constexpr double slack_seconds = 0.3;

double frequency_of(int track) {
    return 500 + 1000 * track;
}

class queued_entry_test;

struct control {
    const char* name;
    std::function<void(queued_entry_test&)> press;
    // The row that the player shows as playing right after the control.
    int current;
    // The tracks heard from then until the track after the current one has begun, each once.
    std::vector<int> heard;
};

std::vector<control> controls();

class queued_entry_test : public testing::TestWithParam<std::tuple<size_t, const wchar_t*>> {
public:
    void SetUp() override {
        settings->set_output(std::get<1>(GetParam()));
        settings->set_fade(false, 0);
        settings->set_auto_cross(false, 0);
        settings->set_force_cross(false, 0);
        for (int track = 0; track < track_count; ++track)
            list->add(kit::fixtures::wav(kit::tone(frequency_of(track), track_seconds, tone_amplitude)).c_str());
        player->set_playing_playlist(list->get_id());
        player->play(*entry(0));
        player->queue_add({entry(queued)}, list);
        ASSERT_TRUE(kit::wait_until([&] { return player->get_position() >= before_the_join; }));
    }

    void TearDown() override { player->stop(stop_reason::command); }

    list_info* entry(int track) const { return list->entry_at(track); }

    int track_of(const std::wstring& entry_id) const {
        for (int track = 0; track < track_count; ++track)
            if (entry(track)->entry_id == entry_id)
                return track;
        return -1;
    }

    int current_track() const {
        const std::optional<list_info> current = player->get_current();
        return current ? track_of(current->entry_id) : -1;
    }

    std::vector<int> queue() const {
        std::vector<list_info*> entries;
        std::vector<playlist*> owners;
        player->get_queue(entries, owners);
        std::vector<int> tracks;
        for (const list_info* queued_entry : entries)
            tracks.push_back(track_of(queued_entry->entry_id));
        return tracks;
    }

    // Each track in the order in which it was heard, a tenth of a second at a time.
    std::vector<int> order_heard(const kit::sound& recording) const {
        std::vector<double> tones;
        for (int track = 0; track < track_count; ++track)
            tones.push_back(frequency_of(track));
        std::vector<int> order;
        for (double tone : kit::tones_heard(recording, tones))
            if (const int track = int((tone - 500) / 1000); order.empty() || order.back() != track)
                order.push_back(track);
        return order;
    }

    kit::loaded_libraries libraries{kit::stage::initialised};
    component_ptr<playback_settings> settings = first_component<playback_settings>();
    play_manager* player = core::get_player(true);
    playlist* list = player->add_playlist(L"시험", true);
    kit::recorder recorder;
};

std::vector<control> controls() {
    return {
        {"next", [](queued_entry_test& test) { test.player->next(); }, queued, {queued, queued + 1}},
        {"previous", [](queued_entry_test& test) { test.player->previous(); }, 4, {4, queued}},
        {"seek", [](queued_entry_test& test) { test.player->seek(0.5); }, 0, {0, queued}},
        {"a_row_chosen",
         [](queued_entry_test& test) {
             // As the list window plays the row that is chosen.
             test.player->stop(stop_reason::replaced);
             test.player->play(*test.entry(1));
         },
         1,
         {1, queued}},
        {"stop_and_play",
         [](queued_entry_test& test) {
             test.player->stop(stop_reason::command);
             test.player->play(*test.entry(0));
         },
         0,
         {0, queued}},
    };
}

TEST_P(queued_entry_test, is_heard_next_unless_next_plays_it_at_once) {
    const control pressed = controls()[std::get<0>(GetParam())];
    pressed.press(*this);
    EXPECT_EQ(current_track(), pressed.current) << "the row shown as playing";
    const bool played_at_once = pressed.heard.front() == queued;
    EXPECT_EQ(queue(), played_at_once ? std::vector<int>{} : std::vector{queued}) << "the queue before the join";

    // The rest of the current track, which lasts no longer than a whole one, and the start of the next.
    const kit::sound heard = recorder.next(slack_seconds + track_seconds + 1.0).between(slack_seconds, HUGE_VAL);
    EXPECT_EQ(order_heard(heard), pressed.heard);
    EXPECT_EQ(queue(), std::vector<int>{}) << "the queue once its entry has been heard";
    EXPECT_EQ(current_track(), pressed.heard.back());
}

std::string cell_name(const testing::TestParamInfo<queued_entry_test::ParamType>& info) {
    const auto [control_index, output] = info.param;
    return std::string(controls()[control_index].name) +
           (std::wstring_view(output) == L"WaveOut" ? "_waveout" : "_directsound");
}

INSTANTIATE_TEST_SUITE_P(controls_before_a_join, queued_entry_test,
                         testing::Combine(testing::Range(size_t(0), controls().size()),
                                          testing::Values(L"DirectSound", L"WaveOut")),
                         cell_name);

} // namespace
