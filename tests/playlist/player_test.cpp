// Both players, through the real playback engine. The toy tracks are decoded to silence for an output without a device.
#include "tests/playlist/support.h"

#include "common/core/paths.h"
#include "contracts/input.h"
#include "contracts/output.h"
#include "contracts/playback_core.h"
#include "contracts/stream.h"
#include "tests/kit/wait.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>

namespace {

// The tracks that the engine has opened. Each ends after one block, until enough have been opened: that one goes on.
class track_log {
public:
    // The limit is compared with the length of the joined titles, so it counts tracks only where
    // each title is one letter long. With a limit of 5 and the titles "b", "c", "a", "b", "c", the
    // fifth track is the one that goes on.
    void hold_track_number(std::size_t number) { held_ = number; }
    bool is_holding() { return titles().size() >= held_; }

    void note(const std::wstring& title) {
        std::lock_guard lock(mutex_);
        titles_ += title;
    }
    std::wstring titles() {
        std::lock_guard lock(mutex_);
        return titles_;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        titles_.clear();
    }

private:
    std::mutex mutex_;
    std::wstring titles_;
    std::atomic<std::size_t> held_ = 0;
} opened;

class toy_input : public created_component<input> {
    bool accepts_file(stream* source, const wchar_t*) override { return has_extension(source->path, {L"toy"}); }
    // The title is noted on opening, not on being heard, so the log shows the order in which
    // tracks were decoded.
    bool open(stream*, const list_info* track, int, int) override {
        opened.note(track->title);
        return true;
    }
    format_info* get_format(format_info* format) override {
        *format = format_info();
        // Forward seeks end here: the seek of 500 seconds in the session test is reported as "seek
        // 90".
        format->duration = 90;
        return format;
    }
    int read(void* buffer, int bytes) override {
        // The first call falls through and delivers one block of silence. Each later call returns
        // -1, which ends the track, or 0 while the log is holding, which keeps the track open
        // without new data. The log is asked on each read, so a changed limit also affects a track
        // that is already open.
        if (std::exchange(started_, true))
            return opened.is_holding() ? 0 : -1;
        std::memset(buffer, 0, bytes);
        return bytes;
    }
    bool can_seek() override { return true; }
    // Only a seek moves the position; reading does not. A relative seek therefore starts from a
    // known place, however long the test has been running.
    void seek(double seconds) override { position_ = seconds; }
    double get_position() override { return position_; }

    void close() override {}
    bool is_buffering() override { return false; }
    bool accepts_content_type(const wchar_t*) override { return false; }

    bool started_ = false;
    double position_ = 0;
};

// Counts the output objects that exist. Once it is back at 0 after a stop, the session that owned
// the output has let go of it, and the next test step can start without leftovers. These three are
// atomic because tests poll them while the engine works.
std::atomic<int> open_outputs;
std::atomic<int> output_volume;
std::atomic<bool> output_muted;

class silent_output : public created_component<output> {
public:
    silent_output() { ++open_outputs; }
    ~silent_output() override { --open_outputs; }

private:
    const wchar_t* get_name() override { return L"DirectSound"; }
    // The whole block is accepted at once and nothing is ever left to drain, so tracks pass as
    // fast as they are decoded. That is what makes a run of 100 tracks practical.
    int write(const audio_format*, const void*, int bytes) override { return bytes; }
    void set_volume(int volume) override { output_volume = volume; }
    void set_mute(bool muted) override { output_muted = muted; }

    config_page* get_config_page() override { return nullptr; }
    bool open() override { return true; }
    void flush() override {}
    void pause(bool) override {}
    bool is_drained() override { return true; }
    void close() override {}
    int get_latency() override { return 0; }
    void start_track(double) override {}
    void seek(double, int) override {}
    void fade_out(int) override {}
};

factory_component_registrar<toy_input> toy_inputs;
factory_component_registrar<silent_output> silent_outputs;

// The parameter chooses the main player or the mini player.
struct either_player : testing::TestWithParam<bool> {
    either_player() {
        add_tracks(list, L"abc");
        player.set_playing_playlist(list.get_id());
    }

    // Plays from a row until the player runs out of tracks or has begun `limit` of them.
    std::wstring tracks_played_from(int row, std::size_t limit) {
        // The old session has to be gone before the log is cleared, or it could still add a title
        // to the new run. Clearing also has to come before play, which may open the first track at
        // once.
        player.stop(stop_reason::replaced);
        EXPECT_TRUE(kit::wait_until([] { return open_outputs == 0; }));
        opened.clear();
        opened.hold_track_number(limit);
        player.play(*list.entry_at(row));
        // Two ways to finish: the log reaches the limit and the last track stays open, or the play
        // order has no further track and the player stops. In the first case the player is still
        // playing on return, and several tests build on that with a limit of 1.
        EXPECT_TRUE(kit::wait_until([&] { return opened.is_holding() || !player.is_playing(); }));
        return opened.titles();
    }

    // The track after each of the user's commands, "n" for next and "p" for previous; "-" where it was refused.
    std::wstring tracks_after(std::string_view commands) {
        std::wstring titles;
        for (char command : commands)
            titles += (command == 'n' ? player.next() : player.previous()) ? player.get_current()->title : L"-";
        return titles;
    }

    // Taking the reports also empties the journal, so a bare call discards whatever the
    // preparation has caused.
    texts reports() { return take_reports(player.get_id()); }

    // Members are initialised in this order: the libraries must be loaded before a player can be
    // fetched, and the player must exist before it can be given a list. Destruction runs
    // backwards, so the libraries go last.
    kit::loaded_libraries libraries{kit::stage::started};
    play_manager& player = *core::get_player(GetParam());
    playlist& list = *player.add_playlist(L"A", true);
};

INSTANTIATE_TEST_SUITE_P(, either_player, testing::Bool(), [](auto info) { return info.param ? "main" : "mini"; });

TEST_P(either_player, follows_each_play_order) {
    // Each run starts at "b", the middle row, so that going on, wrapping round and repeating all
    // give different strings. An order value that is not defined, here 9, ends after the current
    // track.
    for (auto [order, played] : {std::pair{play_order::sequential, L"bc"},
                                 {play_order::repeat_all, L"bcabc"},
                                 {play_order::repeat_one, L"bbbbb"},
                                 {play_order::stop_after_current, L"b"},
                                 {play_order(9), L"b"}}) {
        player.set_play_order(order);
        EXPECT_EQ(tracks_played_from(1, 5), played) << int(order);
    }
    player.set_play_order(play_order::random);
    std::wstring played = tracks_played_from(1, 100);
    EXPECT_EQ(played.size(), 100u);
    EXPECT_EQ(std::set(played.begin(), played.end()).size(), 3u);
    // A round of three that repeats, such as "bcabca", is equal to itself when shifted by three
    // letters; picks that are really random are not.
    EXPECT_NE(played.substr(3), played.substr(0, 97)) << "no fixed round";
}

TEST_P(either_player, plays_the_queue_first_and_goes_on_in_the_list_of_its_last_entry) {
    playlist& other = *player.add_playlist(L"B", false);
    add_tracks(other, L"wxyz");
    // The queue is now c, b, w, y. Removing index 2 takes out w and leaves c, b, y, so the later
    // removal at index 3 is just past the end and must neither change nor report anything.
    player.queue_add({list.entry_at(2), list.entry_at(1)}, &list);
    player.queue_add({other.entry_at(0), other.entry_at(2)}, &other);
    player.queue_remove_at(2);
    reports();
    player.queue_remove_at(3);

    // After "a" the queue supplies c, b and y; y belongs to B, so play goes on there with z and
    // ends. Tracks that follow by themselves are reported through the playing list and the queue,
    // without "stop", "next" or "play".
    EXPECT_EQ(tracks_played_from(0, 9), L"acbyz");
    EXPECT_EQ(reports(), (texts{L"play a", L"playing list A", L"queue [by]", L"playing list A", L"queue [y]",
                                L"playing list B", L"queue []"}));
    EXPECT_EQ(player.get_current()->entry_id, id_at(other, 3));
}

TEST_P(either_player, next_and_previous_wrap_round_and_only_next_takes_from_the_queue) {
    EXPECT_EQ(tracks_after("np"), L"--") << "a stopped player stays so";
    player.set_play_order(play_order::stop_after_current);
    tracks_played_from(0, 1);
    // The order that stops after the current track does not bind the user's commands: from "a",
    // three steps forward give b, c, a and three back give c, b, a.
    EXPECT_EQ(tracks_after("nnnppp"), L"bcacba");

    player.queue_add({list.entry_at(2)}, &list);
    // With false the player only looks ahead: "c" is still queued afterwards, as the reports below
    // show.
    EXPECT_EQ(player.get_next(false)->title, L"c");
    reports();
    // Previous wraps from "a" to "c" and goes on to "b" without touching the queue; only then does
    // Next take the queued "c".
    EXPECT_EQ(tracks_after("ppn"), L"cbc");
    EXPECT_EQ(reports(), (texts{L"stop a", L"previous c", L"play c", L"stop c", L"previous b", L"play b",
                                L"playing list A", L"queue []", L"stop b", L"next c", L"play c"}));
    list.clear();
    EXPECT_EQ(tracks_after("np"), L"--");
}

// The decoder takes the next track some seconds before it is heard; here the test takes it as the decoder would.
TEST_P(either_player, keeps_a_queued_entry_that_the_decoder_took_until_it_is_heard_and_gives_it_back_at_a_control) {
    playlist& other = *player.add_playlist(L"B", false);
    add_tracks(other, L"xy");
    // The limit of 1 keeps "a" open, so the engine has no reason to ask for a next track and the
    // test can do so in its place.
    tracks_played_from(0, 1);
    player.queue_add({other.entry_at(0)}, &other);
    reports();

    EXPECT_EQ(player.get_next(true)->title, L"x");
    EXPECT_EQ(player.get_next(true)->title, L"y") << "the decoder goes on in the list of the queued entry";
    EXPECT_EQ(reports(), texts{}) << "neither the queue nor the playing list changes before the entry is heard";
    EXPECT_EQ(player.get_playing_playlist(), &list);

    EXPECT_EQ(tracks_after("p"), L"c") << "Previous counts in the list that is heard";
    EXPECT_EQ(player.get_next(false)->title, L"x") << "the entry comes next again";
    EXPECT_EQ(tracks_after("n"), L"x");
    // Giving the entry back is itself a report, "queue [x]", and comes after the change to "c".
    // The list and the queue then change when Next really plays "x".
    EXPECT_EQ(reports(), (texts{L"stop a", L"previous c", L"play c", L"queue [x]", L"playing list B", L"queue []",
                                L"stop c", L"next x", L"play x"}));
}

TEST_P(either_player, a_session_that_it_has_stopped_moves_the_player_on_no_more) {
    player.set_play_order(play_order::repeat_all);
    tracks_played_from(0, 1);
    // What a session has when the player has stopped it and plays with a new core meanwhile.
    const auto former_core = first_component<playback_core>();

    // A core other than the one in use gets no track, and the request must not advance anything:
    // "a" stays current and "b" still follows it.
    EXPECT_EQ(player.get_next(true, former_core.get()), std::nullopt);
    EXPECT_EQ(player.get_current()->title, L"a");
    EXPECT_EQ(player.get_next(false)->title, L"b");
}

TEST_P(either_player, random_play_reaches_every_part_of_a_long_list_and_can_be_retraced) {
    // The list gets 70,003 rows, more than twice what a 15-bit random number can address. Picks
    // from 0 to 32,767 would stay within the lower half and miss the upper tenths.
    std::vector<list_info> records(70'000, *list.entry_at(0));
    for (std::size_t row = 0; row < records.size(); ++row)
        records[row].title = std::to_wstring(row) + L",";
    add_records(list, records);
    player.set_play_order(play_order::random);
    tracks_played_from(0, 1);

    // Row times ten over the count gives 0 to 9: row 70,002 gives 700,020 / 70,003 = 9. With 500
    // even picks, a tenth left out by chance is practically impossible.
    std::set<int> tenths;
    for (int pick = 0; pick < 500; ++pick)
        tenths.insert(list.find_entry(player.get_next(false)->entry_id.c_str()) * 10 / list.count());
    EXPECT_EQ(tenths.size(), 10u);

    // Looking ahead has entered "a" into the history; it is its last step, so the first move is a fresh pick.
    std::wstring first = tracks_after("n");
    std::wstring second = tracks_after("n");
    // From the second pick, Previous leads to the first, then to "a", and is refused where the
    // history begins. Two steps forward must then repeat both picks instead of drawing new ones.
    // The comma in each title keeps neighbouring row numbers apart.
    EXPECT_EQ(tracks_after("pppnn"), first + L"a-" + first + second);
}

TEST_P(either_player, passes_volume_mute_pause_and_seeks_to_the_session) {
    reports();
    // Stop, pause and seek on a stopped player leave no report. Volume and mute do work there:
    // 5000 is cut to 1000, and the last settings must reach the output once a session starts.
    player.stop(stop_reason::command);
    player.toggle_pause();
    player.seek(5);
    player.set_volume(5000);
    player.set_volume(300);
    player.set_mute(true);
    tracks_played_from(0, 1);
    EXPECT_TRUE(kit::wait_until([&] { return output_volume == 300 && output_muted && player.can_seek(); }));

    player.toggle_pause();
    // Both jumps leave the track's range and are cut to its ends, 0 and 90.
    player.seek_relative(-30);
    player.seek_relative(500);
    player.set_mute(false);
    EXPECT_TRUE(kit::wait_until([] { return !output_muted; }));
    player.stop(stop_reason::command);

    EXPECT_EQ(reports(), (texts{L"volume 1000", L"volume 300", L"mute 1", L"play a", L"pause a 1", L"seek 0",
                                L"seek 90", L"mute 0", L"stop a"}));
    EXPECT_EQ(player.get_current(), std::nullopt);
}

TEST_P(either_player, rows_may_be_removed_while_the_next_track_is_asked_for) {
    const list_info record = *list.entry_at(0);
    player.set_play_order(play_order::repeat_all);
    // A limit that is never reached lets each track end after one block, so the engine keeps
    // asking for the next one.
    opened.hold_track_number(SIZE_MAX);
    // The record is a copy owned by the test, so it outlives the rows that are removed below.
    player.play(record);
    // The engine asks once a track; this thread asks all the time.
    std::jthread eager([&](std::stop_token stop) {
        while (!stop.stop_requested()) {
            // The paths in the list are all equally long, as the first tracks differ in one letter
            // and the rest are copies. Another length would mean that the text was read from
            // memory already given up.
            if (auto track = player.get_next(true); track && track->path.size() != record.path.size())
                ADD_FAILURE() << "a freed entry was handed out";
            std::this_thread::yield();
        }
    });

    EXPECT_TRUE(kit::wait_until([&] {
        add_records(list, std::vector(50, record));
        player.queue_add(list.get_entries(), &list);
        list.sort(sort_key::shuffle, nullptr);
        // One row stays, so that repeating the list always has something to play. The jthread is
        // stopped and joined at the end of the test, before the fixture's player and libraries go.
        while (list.count() > 1)
            list.remove(id_at(list, 0).c_str());
        reports();
        return opened.titles().size() > 100;
    }));
}

TEST(saved_list, plays_every_row_from_its_own_file_in_every_format) {
    kit::loaded_libraries libraries{kit::stage::started};
    play_manager& player = main_player();
    playlist& list = active_list();
    // The names mix scripts, and the emoji takes two UTF-16 units, so a format that drops or
    // changes characters shows up in the joined titles. The length used as the limit below counts
    // those units too.
    const std::wstring all_titles = L"첫 곡둘째 Ærø셋째 日本 ü넷 🎵";
    for (const wchar_t* name : {L"첫 곡", L"둘째 Ærø", L"셋째 日本 ü", L"넷 🎵"})
        ASSERT_TRUE(list.add(toy_track(std::wstring(L"음악\\") + name).c_str()));

    for (const wchar_t* format : {L"m3u", L"m3u8", L"pls", L"vpl"}) {
        const std::wstring file = kit::temp_path(std::wstring(L"목록.") + format);
        ASSERT_TRUE(list.save(file.c_str()));
        playlist& again = *player.add_playlist(format, true);
        ASSERT_TRUE(again.add(file.c_str()));
        ASSERT_GT(again.count(), 0) << format;

        player.set_playing_playlist(again.get_id());
        opened.clear();
        opened.hold_track_number(all_titles.size()); // the log counts letters
        player.play(*again.entry_at(0));
        EXPECT_TRUE(kit::wait_until([&] { return opened.is_holding() || !player.is_playing(); }));
        EXPECT_EQ(opened.titles(), all_titles) << format;
        player.stop(stop_reason::replaced);
        // The next format clears the log, which is only reliable once this session has released
        // its output.
        EXPECT_TRUE(kit::wait_until([] { return open_outputs == 0; }));
    }
}

TEST(restart, ends_both_players_and_returns_to_the_row_that_was_playing) {
    {
        kit::loaded_libraries libraries(kit::stage::started);
        add_tracks(active_list(), L"abc");
        main_player().play(*active_list().entry_at(2));
        core::get_player(false)->play(*active_list().entry_at(0));
        // Another list is put on show while the default one plays, so the checks after the restart
        // can tell the playing list from the one last shown.
        main_player().add_playlist(L"on show", true);
        ASSERT_TRUE(kit::wait_until([] { return opened.titles().size() == 2; }));
    }
    EXPECT_EQ(open_outputs, 0);

    kit::loaded_libraries libraries(kit::stage::started);
    EXPECT_STREQ(active_list().get_name(), L"기본 재생 목록");
    // Row 2 is where the main player was; the mini player was at row 0 and must not decide the
    // selection.
    EXPECT_EQ(shown.selected_rows, std::vector{2});
    EXPECT_EQ(shown.top_row, 2);
}

} // namespace
