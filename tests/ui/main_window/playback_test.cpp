// How the main window answers what the player reports.
#include "tests/ui/main_window/main_window_support.h"

#include "common/core/file_replacement.h"
#include "common/core/text.h"
#include "contracts/main_window.h"
#include "contracts/playback_settings.h"
#include "contracts/player_listener.h"
#include "contracts/replaygain_applier.h"
#include "contracts/skin_ids.h"
#include "contracts/stream_listener.h"
#include "contracts/view_source.h"
#include "tests/kit/judges.h"
#include "tests/kit/process.h"
#include "tests/kit/recorder.h"
#include "tests/kit/screen_text.h"
#include "tests/kit/server.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

namespace {

// Counts the calls of on_play. The listener is registered once for the whole test program, so a
// test that reads the count first sets it back to 0.
int tracks_started = 0;
// Holds an action to run inside the next on_track_added. While it is empty, the listener lets the
// addition pass.
std::function<void()> when_track_added;

// Turns two calls of the main player into something a test can use: a count of the tracks started,
// and a chance to act in the middle of an addition.
class counting_listener : public static_component<player_listener> {
    int get_player_id() override { return main_player_id; }
    void on_play(const list_info&) override { ++tracks_started; }
    void on_track_added(list_info*) override {
        // The exchange empties the slot before the action runs. The action may send messages, and
        // a track added during it or after it must not set it off again.
        if (auto action = std::exchange(when_track_added, {}))
            action();
    }
};

static_component_registrar<counting_listener> listener;

// Tells that the whole list has run out: the player then holds no current track. False means that
// the wait ran out first.
bool comes_to_a_stop(const running_window& window) {
    return kit::wait_until([&] { return !window.player().get_current(); });
}

// A block of stream metadata, with its length byte.
std::string icy_title(const std::string& title) {
    // The length byte counts units of 16 bytes, so the text is padded with zero bytes to the next
    // multiple of 16. For "Song" the text has 19 bytes, (19 + 15) / 16 gives 2 units, and the
    // block is 32 bytes behind a length byte of 2.
    std::string block = "StreamTitle='" + title + "';";
    block.resize((block.size() + 15) / 16 * 16);
    // One byte holds at most 255 units, so the text may be no longer than 4080 bytes.
    return static_cast<char>(block.size() / 16) + block;
}

} // namespace

TEST(main_playback, a_missing_file_shows_its_message_and_the_next_track_plays) {
    running_window window;
    // The recorder must run before play is pressed, as the only audible track lasts one second.
    kit::recorder speakers;
    window.add_record(kit::temp_path(L"gone.mp3"));
    window.list().add(tone_file(L"there", 440, 1).c_str());

    window.press(main_control::play);

    EXPECT_TRUE(speakers.wait_for_sound());
    EXPECT_EQ(window.row_text(0), L"파일을 열수 없거나 주소가 잘못 되었습니다");
    EXPECT_TRUE(comes_to_a_stop(window));
    // The name of the program stands in the title again once nothing is current, so the title of
    // the last track must be gone by now.
    EXPECT_EQ(kit::title_of(window.main), L"VuMo Player");
}

// A file that no input can read, for its format or its damage, says so in its row, and the next track plays.
TEST(main_playback, a_file_that_cannot_be_decoded_says_so_and_the_next_track_plays) {
    running_window window;
    kit::recorder speakers;
    // Half of a real m4a stands for damage, and 20,000 letters under an mp3 name for a format that
    // does not match. Both files exist, so the message must differ from the one for a missing
    // file.
    const std::string whole = kit::read_file(kit::fixtures::encoded(L"m4a", kit::noise(3)));
    window.add_record(kit::temp_file(L"잘린.m4a", whole.substr(0, whole.size() / 2)));
    window.add_record(kit::temp_file(L"글.mp3", std::string(20'000, 'x')));
    window.list().add(tone_file(L"there", 440, 1).c_str());

    window.press(main_control::play);

    EXPECT_TRUE(speakers.wait_for_sound());
    EXPECT_EQ(window.row_text(0), L"지원하지 않는 형식이거나 손상된 파일입니다");
    EXPECT_EQ(window.row_text(1), L"지원하지 않는 형식이거나 손상된 파일입니다");
    EXPECT_TRUE(comes_to_a_stop(window));
}

// Rows may name schemes that no input of the player opens: the address dialog offers MMS, and list files may name
// ftp or https. Each says which, while an address where nothing listens says that it cannot be reached.
TEST(main_playback, an_address_of_a_scheme_without_an_input_says_so) {
    const std::wstring mms = L"MMS 프로토콜을 여는 입력이 설치되어 있지 않아 이 주소를 열 수 없습니다";
    const std::wstring ftp = L"FTP 프로토콜을 여는 입력이 설치되어 있지 않아 이 주소를 열 수 없습니다";
    // Capital letters in some rows check that the scheme is matched in any letter case. The http
    // row comes last because the wait below watches the last row.
    const std::pair<const wchar_t*, std::wstring> rows[] = {
        {L"mms://127.0.0.1/x", mms},
        {L"MMSH://127.0.0.1/x", mms},
        {L"ftp://127.0.0.1/x.mp3", ftp},
        {L"FTP://127.0.0.1/y.mp3", ftp},
        {L"https://127.0.0.1/z.mp3", L"보안 주소(https://)는 지원하지 않습니다"},
        {L"http://127.0.0.1:9/x", L"접속할 수 없습니다"},
    };
    running_window window;
    for (const auto& [address, words] : rows)
        window.add_record(address);

    window.press(main_control::play);

    // Rows are tried in order, so the words in the last one show that those before it have had
    // their turn. Without this wait, the rows could be read before the failed connection is
    // reported.
    EXPECT_TRUE(
        kit::wait_until([&] { return window.row_text(int(std::size(rows)) - 1) == rows[std::size(rows) - 1].second; }));
    EXPECT_TRUE(comes_to_a_stop(window));
    for (int row = 0; row < int(std::size(rows)); ++row)
        EXPECT_EQ(window.row_text(row), rows[row].second) << to_utf8(rows[row].first);
}

TEST(main_playback, a_repeating_list_with_nothing_playable_stops_after_one_pass) {
    running_window window;
    for (auto name : {L"1.mp3", L"2.mp3", L"3.mp3"})
        window.add_record(kit::temp_path(name));

    // Both orders could go round for ever when each track fails at once. Three starts for three
    // rows mean that every row was tried once, and that repeat_one moves on from a failed track
    // instead of trying it again.
    for (play_order order : {play_order::repeat_all, play_order::repeat_one}) {
        window.player().set_play_order(order);
        // Without the reset, the second order would count on from the first and end at 6.
        tracks_started = 0;
        window.press(main_control::play);
        ASSERT_TRUE(comes_to_a_stop(window));
        EXPECT_EQ(tracks_started, 3);
    }
}

TEST(main_playback, the_end_of_a_superseded_track_does_not_stop_its_successor) {
    running_window window;
    window.list().add(tone_file(L"short", 440, 0.2).c_str());
    window.list().add(tone_file(L"long", 880, 30).c_str());
    window.player().set_play_order(play_order::stop_after_current);

    // No message is dispatched between the first track's end and the second's start.
    window.press(main_control::play);
    // Sleep is used here because the waits of the kit may dispatch messages. The news that the
    // short track has ended must stay in the queue until next() has started the long one.
    while (window.player().is_playing())
        Sleep(10);
    window.player().next();
    // Only now is the old track's end delivered. Under stop_after_current, taking it for the end
    // of the long track would stop the player.
    kit::pump_for(1000);
    EXPECT_TRUE(window.player().is_playing());

    window.player().set_play_order(play_order::sequential);
    // The list goes from short, long to fading, short, long, and then to fading, long once entry 1
    // is removed. The order is sequential now, so the long track follows by itself through the
    // crossfade.
    window.list().insert_path(0, tone_file(L"fading", 440, 3).c_str());
    // The id is passed as a copy, so that it does not hang on the entry that is being removed.
    window.list().remove(std::wstring(window.list().entry_at(1)->entry_id).c_str());
    first_component<playback_settings>()->set_auto_cross(true, -1000);
    window.player().stop(stop_reason::command);
    window.player().play(*window.list().entry_at(0));
    ASSERT_TRUE(wait_for_title(window.main, L"long"));
    // The title changes when the long track takes over. The extra time lets the end of the fading
    // track arrive while its successor is already current.
    kit::pump_for(2500);
    EXPECT_TRUE(window.player().is_playing()) << "after a crossfade";
}

TEST(main_playback, play_without_a_selected_row_stops_the_running_track_first) {
    running_window window;
    kit::recorder speakers;
    window.list().add(tone_file(L"first", 440, 30).c_str());
    window.list().add(tone_file(L"second", 1000, 30).c_str());
    window.player().play(*window.list().entry_at(1));
    ASSERT_TRUE(speakers.wait_for_sound());
    // Takes the selection off row 1, the row that is playing, so that the play button finds no
    // selected row and begins with the first one.
    find_component<view_source>([](view_source& view) { return view.is_main_list(); })->select(1, false);

    window.press(main_control::play);

    // Both pitches are judged in the same slice of sound. If the second track went on beside the
    // first, 440 Hz alone would pass, so 1000 Hz must also have gone.
    EXPECT_TRUE(kit::wait_until([&] {
        const kit::sound heard = speakers.next(0.3);
        return kit::amplitude_at(heard, 440) > 0.45 && kit::amplitude_at(heard, 1000) < 0.01;
    }));
}

TEST(main_playback, seeks_in_a_track_longer_than_a_scroll_message_can_tell) {
    const std::wstring file = kit::temp_path(L"long.flac");
    // Silence in one channel at 1000 samples a second keeps a file of more than 22 hours small and
    // quick to make.
    kit::output_of({"ffmpeg", "-f", "lavfi", "-i", "anullsrc=r=1000:cl=mono:n=4096", "-t", 80000, file});
    running_window window;
    window.list().add(file.c_str());
    window.press(main_control::play);
    ASSERT_TRUE(kit::wait_until([&] { return window.player().get_position() > 0.5; }));

    // The click lands 20 pixels short of the right end of the track, close to the end of the file
    // but not on it.
    kit::click(kit::point_in(window.main, main_sheet::seek_track.right - 20, main_sheet::seek_track.top + 6));

    // A scroll message carries its position in 16 bits, 65535 at most. A place beyond 70000
    // seconds shows that the seek does not go through that number.
    EXPECT_TRUE(kit::wait_until([&] { return window.player().get_position() > 70000; }));
    // 80000 seconds are 22:13:20.
    EXPECT_TRUE(kit::wait_until([&] {
        const std::wstring tip = tip_of(window.main, main_control::seek);
        // The last test compares text. Behind the same words, the hours have two digits here, so
        // anything from 19:00:00 on sorts after "19"; 70000 seconds are 19:26:40.
        return tip.starts_with(L"현재 진행 시간 ") && tip.ends_with(L" / 22:13:20") && tip > L"현재 진행 시간 19";
    })) << to_utf8(tip_of(window.main, main_control::seek));
    EXPECT_EQ(tip_of(window.main, main_control::volume), L"볼륨 100%");
    kit::move_mouse(middle_of(window.main, main_sheet::volume_track));
    // The tip is photographed if it appears, but its absence does not fail the test.
    if (kit::wait_until([] { return kit::shown_tip_text().has_value(); }))
        kit::screenshot(L"main_window_volume_tip");
    // One notch of the wheel, turned towards the user, must take the volume below 100%.
    SendMessageW(window.main, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
    EXPECT_NE(tip_of(window.main, main_control::volume), L"볼륨 100%");
}

TEST(main_playback, a_stream_title_appears_when_its_audio_is_heard) {
    // The audio runs at 16,000 bytes a second, so this many bytes last four seconds. It must equal
    // the icy-metaint in the header, since the player looks for a metadata block after each run of
    // that many bytes.
    constexpr size_t four_seconds = 64000;
    const std::string audio = kit::read_file(kit::fixtures::mp3(kit::tone(440, 30)));
    kit::server station([&](kit::connection& client) {
        client.read_request();
        client.send("ICY 200 OK\r\nicy-name:Radio\r\ncontent-type:audio/mpeg\r\nicy-metaint:64000\r\n\r\n");
        // Every run of audio is followed by a block. The one behind the second run carries the
        // title, so "Song" belongs to the moment 8 seconds in. The others are a single zero byte,
        // which means no news; it is joined to an empty string because the literal "\0" would
        // count as having no characters.
        for (size_t sent = 0; sent + four_seconds <= audio.size(); sent += four_seconds)
            client.send(audio.substr(sent, four_seconds) +
                        (sent == four_seconds ? icy_title("Song") : '\0' + std::string()));
        client.read_to_end();
    });
    running_window window;
    window.add_record(station.url());

    window.press(main_control::play);

    ASSERT_TRUE(wait_for_title(window.main, L"Radio"));
    ASSERT_TRUE(wait_for_title(window.main, L"Song ( Radio )"));
    // The server does not pace its sending, so the title reaches the player well before its audio
    // is heard. A title shown on arrival would appear too early; 8.5 allows for the wait to notice
    // it.
    EXPECT_NEAR(window.player().get_position(), 8.5, 1);
    EXPECT_EQ(window.row_text(0), L"Song ( Radio )");
}

// The bar over the title while a station fills its buffer is drawn in the skin's own green.
void buffering_bar_wears_the_skin(const std::wstring& picture) {
    const std::string audio = kit::read_file(kit::fixtures::mp3(kit::tone(440, 30)));
    // The server's callback reads this flag while the test runs, so it is atomic, and it is
    // declared before the server so that it outlives it.
    std::atomic<bool> done = false;
    kit::server station([&](kit::connection& client) {
        client.read_request();
        client.send("ICY 200 OK\r\nicy-name:Radio\r\ncontent-type:audio/mpeg\r\n\r\n");
        // Enough to start, then a trickle that never fills the buffer.
        constexpr size_t start = 12000, trickle = 400;
        client.send(audio.substr(0, start));
        // 400 bytes every 100 ms are 4,000 a second, a quarter of what playing uses up, so the
        // buffer stays short of full. The loop ends when the test is done, the audio runs out or
        // the send fails.
        for (size_t sent = start; !done && sent < audio.size() && client.send(audio.substr(sent, trickle));
             sent += trickle)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    });
    running_window window;
    window.add_record(station.url());
    window.press(main_control::play);

    const auto count = [&](auto&& is_kind) {
        const std::vector<COLORREF> shown = pixels_in(window.main, main_sheet::title);
        return std::ranges::count_if(shown,
                                     [&](COLORREF c) { return is_kind(GetRValue(c), GetGValue(c), GetBValue(c)); });
    };
    // Green must lead red by more than 20 and blue by more than 40: (60, 120, 40) counts, while
    // grey and white do not. The other test wants one of red and blue to lead both other parts by
    // more than 100.
    const auto skin_green = [](int r, int g, int b) { return g > r + 20 && g > b + 40; };
    const auto red_or_blue = [](int r, int g, int b) {
        return (b > r + 100 && b > g + 100) || (r > g + 100 && r > b + 100);
    };
    // Either kind of colour ends the wait. A bar in the wrong colours is thus found and fails the
    // count below, instead of being reported as no bar at all.
    const bool shown = kit::wait_until([&] { return count(skin_green) + count(red_or_blue) > 20; });
    kit::screenshot(picture, window.main);
    ASSERT_TRUE(shown) << "no buffering bar";
    EXPECT_EQ(count(red_or_blue), 0);
    done = true;
    window.player().stop(stop_reason::command);
}

TEST_AT_TWO_TEXT_SIZES(main_playback, the_buffering_bar_wears_the_skin,
                       the_buffering_bar_wears_the_skin_at_a_larger_text_size, buffering_bar_wears_the_skin,
                       L"main_window_buffering", L"main_window_buffering_144dpi")

TEST(mini_playback, a_title_for_now_drops_those_that_still_wait) {
    const std::string audio = kit::read_file(kit::fixtures::mp3(kit::tone(440, 30)));
    kit::server station([&](kit::connection& client) {
        client.read_request();
        // There is no icy-metaint, so the stream itself brings no song titles, and the only ones
        // are those that the test hands in below.
        client.send("ICY 200 OK\r\nicy-name:Radio\r\ncontent-type:audio/mpeg\r\n\r\n" + audio);
        client.read_to_end();
    });
    running_window window;
    window.press(main_control::mini_player);
    const HWND mini = first_component<main_window>()->get_mini_player_hwnd();
    // The mini player has a player and a playlist of its own; false asks for that one instead of
    // the main player.
    play_manager& player = *core::get_player(false);
    list_info address{.path = station.url()};
    player.get_active_playlist()->add_entries({&address});
    SendMessageW(mini, WM_COMMAND, mini_control::play, 0);
    ASSERT_TRUE(kit::wait_until([&] { return player.get_position() > 0.5; }));

    const auto titles = find_component<stream_listener>([](stream_listener& each) { return !each.is_main_player(); });
    // "Stale" is handed in to be shown later and "Song" to be shown at once. If "Song" left the
    // waiting title in place, "Stale" could take over while messages are pumped below.
    titles->on_stream_title(stream_title_kind::song, L"Stale", 1);
    titles->on_stream_title(stream_title_kind::song, L"Song", 0);
    kit::pump_for(1000);

    EXPECT_EQ(kit::title_of(mini), L"Song ( Radio )");
}

TEST(mini_playback, a_list_file_that_cannot_be_read_is_never_lost) {
    const std::wstring file = kit::program_path(L"playlist\\mini_player.vpl");
    const std::string damaged = "<playlist><file path='C:\\kept.mp3'/><fi";
    running_window window;
    // The folder may not exist yet, and if it does, the failed call changes nothing.
    CreateDirectoryW(kit::program_path(L"playlist").c_str(), nullptr);
    kit::write_file(file, damaged);
    // The same button opens the mini player and closes it again. Its list is read and written
    // between those two presses, so the file may be judged only after the background save is over.
    const auto open_and_close = [&](std::wstring added) {
        window.press(main_control::mini_player);
        core::get_player(false)->get_active_playlist()->add(added.c_str());
        window.press(main_control::mini_player);
        // The window's list goes to the disk behind it.
        wait_for_background_saves(file);
    };

    // The first round brings no track to save, so the damaged file must stay as it is. The second
    // has a new list to write, and the damaged bytes must then be kept under another name first.
    open_and_close({});
    EXPECT_EQ(kit::read_file(file), damaged);

    open_and_close(tone_file(L"new", 440, 0.1));
    EXPECT_EQ(kit::read_file(file + L".broken"), damaged);
    EXPECT_THAT(kit::read_file(file), testing::HasSubstr("new.wav"));
}

TEST(main_playback, the_window_stays_open_while_a_folder_is_being_added) {
    running_window window;
    tone_file(L"music\\one", 440, 0.1);
    // The close request arrives from inside add_folder, when the first track has been added and
    // the call has yet to return.
    when_track_added = [&] { SendMessageW(window.main, WM_CLOSE, 0, 0); };

    // A message box holds up the thread that shows it, so the key that answers it has to come from
    // the second function, which runs alongside.
    kit::meanwhile([&] { window.list().add_folder(kit::temp_path(L"music").c_str(), L"wav;", false); },
                   [&] {
                       kit::activate(kit::wait_for_window([](HWND box) {
                           return kit::class_of(box) == L"#32770" && kit::title_of(box) == L"VuMo Player";
                       }));
                       kit::press_key("Return");
                   });

    EXPECT_TRUE(IsWindow(window.main));
}

namespace {

// The clock's cells as they stand in the window, each as its pixels.
std::vector<std::vector<COLORREF>> clock_cells(HWND window) {
    // All cells come from one picture, so they belong to the same moment. The process id in the
    // name keeps test programs that run side by side from writing the same file.
    const kit::picture whole = kit::screenshot(L"main_window_clock_" + std::to_wstring(GetCurrentProcessId()), window);
    std::vector<std::vector<COLORREF>> cells;
    // The pixels are gathered row by row, so two cells can only compare equal if they have the
    // same size.
    for (const RECT& cell : main_sheet::time_cells) {
        std::vector<COLORREF>& pixels = cells.emplace_back();
        for (int y = cell.top; y < cell.bottom; ++y)
            for (int x = cell.left; x < cell.right; ++x)
                pixels.push_back(whole.at(x, y));
    }
    return cells;
}

// Cells that show one sign look alike, and cells that show different signs do not.
bool clock_shows(HWND window, int seconds) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    const auto cells = clock_cells(window);
    // Cells are compared with each other, so no pictures of the digits are needed. For 3599 the
    // text is 00:59:59: cells 0 and 1 must match, as must 3 and 6, and 4 and 7, while a 5 must
    // differ from a 9. The colons have cells of their own.
    for (size_t one = 0; one < cells.size(); ++one)
        for (size_t other = one + 1; other < cells.size(); ++other)
            if ((text[one] == text[other]) != (cells[one] == cells[other]))
                return false;
    return true;
}

} // namespace

TEST(main_playback, every_cell_of_the_clock_follows_the_time_that_it_shows) {
    constexpr int length = 4000;
    const std::wstring file = kit::temp_path(L"hour.flac");
    kit::output_of({"ffmpeg", "-f", "lavfi", "-i", "anullsrc=r=1000:cl=mono", "-t", length, file});
    running_window window;
    window.list().add(file.c_str());
    window.press(main_control::play);
    ASSERT_TRUE(kit::wait_until([&] { return window.player().get_position() > 0.5; }));

    // From one sign changed to nearly all, and back in the remaining time.
    for (const int second : {3599, 3600, 3601, 3610}) {
        // The clock rounds to the nearest second.
        window.player().seek(second - 0.4);
        EXPECT_TRUE(kit::wait_until([&] {
            return std::lround(window.player().get_position()) == second && clock_shows(window.main, second);
        })) << second;
    }
    // Both readings of the clock are checked against one position, so time must stand still. If it
    // is paused at 3610, the remaining time is 390 seconds, shown as 00:06:30, and a second press
    // brings 01:00:10 back.
    window.press(main_control::pause);
    ASSERT_TRUE(kit::wait_until([&] { return window.player().is_paused(); }));
    const int paused_at = static_cast<int>(std::lround(window.player().get_position()));
    window.press(main_control::time_display);
    EXPECT_TRUE(kit::wait_until([&] { return clock_shows(window.main, length - paused_at); }));
    window.press(main_control::time_display);
    EXPECT_TRUE(kit::wait_until([&] { return clock_shows(window.main, paused_at); }));
}

// Heard from the speakers: the gain of each file as ReplayGain programs tag it, in the mode that takes it.
TEST(main_playback, replaygain_comes_from_the_tags_that_programs_write_it_into) {
    const kit::sound audio = kit::silence(0.2) + kit::tone(1000, 2, 0.25);
    const std::string ape_gain = "a = mutagen.apev2.APEv2(); a['REPLAYGAIN_TRACK_GAIN'] = '-6.00 dB'; a.save(file)";
    const std::string id3_title = "t = mutagen.id3.ID3(); t.add(mutagen.id3.TIT2(text='t')); t.save(file)\n";
    const std::string id3_gain = "t = mutagen.id3.ID3(); t.add(mutagen.id3.TXXX(desc='replaygain_track_gain', "
                                 "text='-6.00 dB')); t.save(file)";
    // heard_gain is the change in decibels to expect in the sound. The preamp of 5 must have no
    // effect on a file without a gain, and album mode must not fall back on a track gain.
    const struct {
        const char* what;
        std::string tagger;
        replaygain_mode mode;
        double preamp, heard_gain;
    } cases[] = {
        {"an APE tag alone", ape_gain, replaygain_mode::track, 0, -6},
        {"an APE tag behind ID3v2", id3_title + ape_gain, replaygain_mode::track, 0, -6},
        {"a track gain alone, left alone in album mode", id3_gain, replaygain_mode::album, 0, 0},
        {"no gain, whatever the preamp", id3_title, replaygain_mode::track, 5, 0},
    };
    running_window window;
    const auto applier = first_component<replaygain_applier>();
    for (const auto& [what, tagger, mode, preamp, heard_gain] : cases) {
        SCOPED_TRACE(what);
        const std::wstring file = kit::fixtures::named(L"gain.mp3", kit::fixtures::mp3(audio));
        kit::python("import mutagen.apev2, mutagen.id3\nfile = sys.argv[1]\n" + tagger, {file});
        // The level is taken from the encoded file and not from the tone that went in, so a change
        // made by the MP3 encoding does not count as gain.
        const double level = kit::amplitude_at(kit::ffmpeg::decode(file).between(0.5, 2), 1000);
        applier->set_mode(mode);
        applier->set_preamp(preamp);
        kit::recorder speakers;
        window.list().clear();
        window.list().add(file.c_str());
        window.player().play(*window.list().entry_at(0));
        ASSERT_TRUE(comes_to_a_stop(window));
        // Trimming lines the recording up with the start of the tone, and the slice from 0.3 to
        // 1.8 seconds keeps clear of both its ends. At -6 dB the ratio is about 0.501.
        const kit::sound heard = kit::trim_silence(speakers.stop());
        EXPECT_NEAR(kit::decibels(kit::amplitude_at(heard.between(0.3, 1.8), 1000) / level), heard_gain, 0.1);
    }
    // The applier is shared by the whole test program, so its mode must not be left on for later
    // tests.
    applier->set_mode(replaygain_mode::off);
}
