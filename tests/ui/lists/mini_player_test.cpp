/*
 * Drives the mini player through its window, with real clicks and keys, and judges it by the sound
 * recorded, the window's rectangle, its rows and the files and settings it leaves. Most tests run
 * the program inside the test process and reach it through main_list and mini_list; the restart
 * test starts a separate process and has only window handles. Settings are written before the
 * program starts, and the disk tests hold back the flush of the list file to look at the time in
 * between.
 */
#include "common/core/config_section.h"
#include "common/core/core.h"
#include "common/core/file_replacement.h"
#include "common/ui/window.h"
#include "contracts/main_window.h"
#include "contracts/skin_ids.h"
#include "tests/kit/desktop.h"
#include "tests/kit/files.h"
#include "tests/kit/imports.h"
#include "tests/kit/judges.h"
#include "tests/kit/process.h"
#include "tests/kit/recorder.h"
#include "tests/kit/screen_text.h"
#include "tests/kit/screenshot.h"
#include "tests/ui/lists/support.h"
#include "ui/mini_player/resource.h"

#include <thread>

namespace {

// Points inside the mini player's window, at the size it has when no place is stored. A test that
// opens it at another size has to shift them.
constexpr POINT play_button{36, 143}, stop_button{68, 143}, next_button{125, 143}, options_button{178, 156},
    add_button{231, 150};

// The command is a toggle: run while the mini player is open, it closes it. So this is called only
// while it is closed.
void open_mini_player() {
    main_list.run(command::mini_player);
    kit::activate(mini_list.window());
}

// Opens the mini player with two long tones in its list: "first" at 500 Hz and "second" at 800 Hz.
void open_mini_player_with_two_tones() {
    open_mini_player();
    mini_list.list().add(tone_file(L"first", 500, 60).c_str());
    mini_list.list().add(tone_file(L"second", 800, 60).c_str());
}

// The default is evaluated at each call, so it names the window open at that moment. The restart
// test passes a handle, because its window belongs to another process.
void press(POINT button, HWND window = mini_list.window()) {
    kit::click(kit::point_in(window, button.x, button.y));
}

// Takes a new stretch of sound at each call, so it can be polled. It looks at one frequency only,
// which lets a test tell two tones that sound together apart.
bool hears(const kit::recorder& recorder, double hertz) {
    return kit::amplitude_at(recorder.next(0.3), hertz) > 0.2;
}

TEST(mini_player, sounds_beside_the_main_player_and_plays_its_list_after_a_restart) {
    {
        running_program program;
        open_mini_player();
        mini_list.list().add(tone_file(L"미니", 1000, 60).c_str());
    }
    const std::wstring stored = kit::program_path(L"playlist\\mini_player.vpl");
    EXPECT_EQ(kit::xmllint::xpath(stored, "count(//file)"), "1");

    kit::recorder recorder;
    // The main player gets its 440 Hz tone from the command line; the 1000 Hz one can only come
    // from the stored list of the mini player.
    const kit::process program = kit::start_player({tone_file(L"main", 440, 60)});
    const HWND main_window = kit::wait_for_window(L"VuMoMainWindow");
    kit::activate(main_window);
    kit::press_key("alt+m");
    const HWND mini = kit::wait_for_window(L"미니 플레이어");
    kit::activate(mini);
    press(play_button, mini);
    EXPECT_SOON(hears(recorder, 1000), true);
    // Both tones at once: starting the mini player must not stop the main one.
    EXPECT_TRUE(hears(recorder, 440));
    EXPECT_EQ(kit::title_of(mini), L"미니");

    press(stop_button, mini);
    EXPECT_SOON(hears(recorder, 1000), false);
    EXPECT_TRUE(hears(recorder, 440));
    PostMessageW(main_window, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.wait(), 0u);
    // Ending the program with the mini player open must neither lose the stored row nor write it
    // twice.
    EXPECT_EQ(kit::xmllint::xpath(stored, "count(//file)"), "1");
}

// From now on a list reaches the disk only once `kit::held_flushes_may_go`.
void hold_the_lists_on_their_way_to_the_disk() {
    kit::held_flush_file = L"\\playlist\\"; // where a list's temporary file lies
    // Replaces only the import of vumo_common.dll, so flushes that other libraries call for
    // themselves go straight to the system.
    kit::replace_import(L"vumo_common.dll", L"kernel32.dll", "FlushFileBuffers",
                        reinterpret_cast<void*>(&kit::held_flush));
}

// Opens the mini player, adds a row and closes it: true once the window has gone and its list waits for the disk.
bool close_the_mini_player_with_a_row() {
    open_mini_player();
    mini_list.list().add(tone_file(L"미니", 1000, 1).c_str());
    // The handle is taken before the close, since mini_list.window() gives null once the window
    // has gone.
    const HWND mini = mini_list.window();
    PostMessageW(mini, WM_CLOSE, 0, 0);
    return kit::wait_until([&] { return !IsWindow(mini) && kit::flushes_held == 1; });
}

// The window goes, and the player answers, while the disk takes the list; the end of the program waits for it.
TEST(mini_player, closes_while_the_disk_takes_its_list_which_is_whole_after_the_end) {
    hold_the_lists_on_their_way_to_the_disk();
    const std::wstring stored = kit::program_path(L"playlist\\mini_player.vpl");
    {
        running_program program;
        ASSERT_TRUE(close_the_mini_player_with_a_row());
        EXPECT_FALSE(kit::exists(stored)) << "the name may point to the list only once it is on the disk";
        kit::pump_for(600); // the watcher fails the test if the window takes no message meanwhile

        // The release has to come from another thread: this one is about to block in
        // finish_background_saves, which waits for the held flush.
        std::thread disk([] {
            Sleep(300);
            kit::held_flushes_may_go = true;
        });
        finish_background_saves(); // as the host ends, before its libraries go
        disk.join();
    }
    EXPECT_EQ(kit::xmllint::xpath(stored, "count(//file)"), "1");
}

// A timer callback, so that the opening runs inside the message loop of pump_for.
void CALLBACK open_mini_player_once(HWND, UINT, UINT_PTR timer, DWORD) {
    // A timer repeats until it is killed. Opening may handle messages, so it is killed first; a
    // second run would close the window again.
    KillTimer(nullptr, timer);
    open_mini_player();
}

// Opened again while the disk still takes the list that it closed with, the window answers, and it shows that list once
// the list is on the disk.
TEST(mini_player, opens_again_while_the_disk_takes_its_list_and_shows_it_once_it_is_there) {
    hold_the_lists_on_their_way_to_the_disk();
    running_program program;
    ASSERT_TRUE(close_the_mini_player_with_a_row());

    // The flush is held for 1000 ms of the 1500 pumped below, so the window opens well before its
    // list is on the disk and has time left to load it.
    std::thread disk([] {
        Sleep(1000);
        kit::held_flushes_may_go = true;
    });
    SetTimer(nullptr, 0, 0, open_mini_player_once);
    kit::pump_for(1500); // the watcher fails the test if the window takes no message while the list waits
    disk.join();
    EXPECT_SOON(mini_list.list().count(), 1);
}

// Nothing is stored at first: it opens beside the main window, and covers neither that nor the playlist below it.
TEST(mini_player, first_opens_beside_the_main_window) {
    running_program program;
    open_mini_player();
    const RECT mini = screen_rect_of(mini_list.window());
    const HWND main = first_component<main_window>()->get_hwnd();
    for (HWND other : {main, main_list.window()}) {
        RECT overlap{};
        const RECT place = screen_rect_of(other);
        EXPECT_FALSE(IntersectRect(&overlap, &mini, &place)) << kit::title_of(other);
    }
    // The left edge equals the main window's right edge. Touching is no overlap for IntersectRect,
    // so the loop above accepts it.
    EXPECT_EQ(mini.left, screen_rect_of(main).right);
}

// The first Escape must only fold the drawer, back to the exact height measured before it opened;
// the second closes the window.
void escape_folds_the_broadcast_drawer(const std::wstring& dpi) {
    running_program program;
    open_mini_player();
    const HWND window = mini_list.window();
    const int folded = height_of(screen_rect_of(window));
    press(options_button);
    EXPECT_SOON(height_of(screen_rect_of(window)) > folded, true);
    kit::screenshot(L"mini_player_drawer_open_" + dpi, window);
    kit::press_key("Escape");
    EXPECT_SOON(height_of(screen_rect_of(window)), folded);
    kit::screenshot(L"mini_player_drawer_folded_" + dpi, window);
    kit::press_key("Escape");
    EXPECT_SOON(IsWindow(window) != 0, false);
}

TEST_AT_TWO_TEXT_SIZES(mini_player, escape_folds_its_broadcast_drawer_away_and_then_closes_the_window,
                       escape_folds_its_broadcast_drawer_and_closes_at_a_larger_text_size,
                       escape_folds_the_broadcast_drawer, L"96dpi", L"144dpi")

TEST(mini_player, its_controls_steer_the_sound) {
    running_program program;
    open_mini_player_with_two_tones();
    kit::recorder recorder;
    press(play_button);
    EXPECT_SOON(hears(recorder, 500), true);
    press(next_button);
    EXPECT_SOON(hears(recorder, 800), true);

    // With no row selected, a press on the button pauses the running track, and the next press
    // resumes the same one, still at 800 Hz.
    mini_list.select({});
    press(play_button);
    EXPECT_SOON(mini_list.player().is_paused(), true);
    const HWND seek = GetDlgItem(mini_list.window(), IDC_MINI_SEEK);
    press(play_button);
    EXPECT_SOON(IsWindowEnabled(seek) && hears(recorder, 800), true);
    kit::click(kit::centre_of(seek));
    // The middle of a 60 second tone is 30; the bound of 29 leaves room for the click to land
    // slightly before it.
    EXPECT_SOON(mini_list.player().get_position() >= 29, true);
    constexpr COLORREF selection_colour = RGB(132, 255, 0);
    // The selection was emptied above, so no pixel of the window may carry the colour of a
    // selected row.
    EXPECT_EQ(kit::screenshot(L"mini_player", mini_list.window()).count_of(selection_colour), 0u);

    kit::click(kit::centre_of(GetDlgItem(mini_list.window(), IDC_MINI_VOLUME)));
    EXPECT_SOON(hears(recorder, 800), false);
    // The middle of a slider that goes to 1000, with 20 either way for the pixel hit. At that
    // volume the tone falls under the threshold of hears.
    EXPECT_NEAR(mini_list.player().get_volume(), 500, 20);

    // Row 0 is not the one playing, so the sound goes on after it is deleted. The playing track
    // then moves up to row 0, and deleting it stops the player.
    mini_list.select({0});
    mini_list.run(command::mini_delete_rows);
    EXPECT_TRUE(mini_list.player().is_playing());
    mini_list.select({0});
    mini_list.run(command::mini_delete_rows);
    EXPECT_FALSE(mini_list.player().is_playing());
}

TEST(mini_player, play_without_a_selected_row_replaces_the_running_track) {
    running_program program;
    open_mini_player_with_two_tones();
    kit::recorder recorder;
    kit::double_click(mini_list.point_on(1));
    EXPECT_SOON(hears(recorder, 800), true);
    mini_list.select({});
    // Sends the play command itself instead of clicking: with nothing selected it starts the first
    // row, at 500 Hz, although the second is running.
    SendMessageW(mini_list.window(), WM_COMMAND, mini_control::play, 0);
    EXPECT_SOON(hears(recorder, 500), true);
    EXPECT_SOON(hears(recorder, 800), false);
}

// Play on an empty list says where tracks come from; the + menu that it names shows each key apart from its label.
void play_on_an_empty_list_says_how_to_fill_it(const std::wstring& dpi) {
    running_program program;
    open_mini_player();
    std::wstring said;
    // The message box is modal, so SendMessage returns only after the box has closed. The second
    // function finds it, reads it and presses OK meanwhile.
    kit::meanwhile([] { SendMessageW(mini_list.window(), WM_COMMAND, mini_control::play, 0); },
                   [&] {
                       const HWND box = kit::wait_for_window([](HWND window) {
                           // 0xFFFF is the id of the text in a system message box; asking for it
                           // tells the box from other windows with the same title.
                           return kit::title_of(window) == L"VuMo Player" && GetDlgItem(window, 0xFFFF);
                       });
                       kit::screenshot(L"mini_player_empty_play_" + dpi, box);
                       said = window_text(GetDlgItem(box, 0xFFFF));
                       PostMessageW(box, WM_COMMAND, IDOK, 0);
                   });
    EXPECT_EQ(said, L"재생 목록이 비어 있습니다\n+ 단추의 파일 추가나 폴더 추가로 트랙을 넣으십시오");
    EXPECT_FALSE(mini_list.player().is_playing());
    kit::meanwhile([] { press(add_button); },
                   [&] {
                       // #32768 is the window class of system menus. Escape closes the menu, which
                       // lets the press in the other function return.
                       kit::screenshot(L"mini_player_add_menu_" + dpi, kit::wait_for_window(L"#32768"));
                       kit::press_key("Escape");
                   });
}

TEST_AT_TWO_TEXT_SIZES(mini_player, play_on_an_empty_list_says_how_to_fill_it,
                       play_on_an_empty_list_says_how_to_fill_it_at_a_larger_text_size,
                       play_on_an_empty_list_says_how_to_fill_it, L"96dpi", L"144dpi")

TEST(mini_player, a_repeating_list_of_missing_files_stops_after_one_pass) {
    running_program program;
    open_mini_player();
    mini_list.add(L"ab");
    // With repeat on, two rows that both fail could follow each other forever. The error on the
    // second row shows that the pass reached the end, and an empty current track that it did not
    // begin again.
    mini_list.player().set_play_order(play_order::repeat_all);
    press(play_button);
    EXPECT_SOON(mini_list.cell(1), L"파일을 열수 없거나 주소가 잘못 되었습니다");
    EXPECT_SOON(mini_list.player().get_current(), std::nullopt);
}

TEST(mini_player, a_hand_edited_place_and_volume_come_back_within_the_screen_and_the_slider) {
    const config_section settings(L"app");
    settings.write(L"mini_player", L"off,main,none,99999,99999,99999,99999");
    settings.write(L"mini_volume", L"70000");
    running_program program;
    open_mini_player();
    const RECT place = screen_rect_of(mini_list.window());
    // The stored numbers are far too large for both place and size, so the window must be fully on
    // the screen and also narrower than half of it.
    EXPECT_TRUE(place.left >= 0 && place.top >= 0 && place.right <= GetSystemMetrics(SM_CXSCREEN) &&
                place.bottom <= GetSystemMetrics(SM_CYSCREEN) && width_of(place) * 2 < GetSystemMetrics(SM_CXSCREEN))
        << place.left << ',' << place.top << ',' << place.right << ',' << place.bottom;
    EXPECT_EQ(mini_list.player().get_volume(), 1000u);
}

TEST(mini_player, comes_back_as_it_was_and_does_nothing_while_closed) {
    const config_section settings(L"app");
    // Left 9000 lies off the screen, so the window is pushed back until its right edge meets the
    // screen's, with its width of 400 kept.
    settings.write(L"mini_player", L"off,main,none,9000,200,400,230");
    settings.write(L"mini_volume", L"300");
    running_program program;
    open_mini_player();
    const RECT place = screen_rect_of(mini_list.window());
    EXPECT_EQ(place.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(mini_list.player().get_volume(), 300u);
    mini_list.add(L"abc");
    mini_list.run(command::mini_reverse);
    // The window is 400 by 230, not the 327 by 169 that the points were taken at: the button moves
    // right by half the extra width, 36, and down by all of the extra height, 61.
    press({options_button.x + (400 - 327) / 2, options_button.y + 230 - 169});
    EXPECT_SOON(height_of(screen_rect_of(mini_list.window())), 248);
    kit::screenshot(L"mini_player_options", mini_list.window());

    main_list.run(command::mini_player);
    EXPECT_EQ(mini_list.window(), nullptr);
    EXPECT_EQ(mini_list.player().playlist_count(), 0);
    // Must do nothing: were the closed list reversed again, the rows would come back as abc below.
    mini_list.run(command::mini_reverse);
    // The place is stored with the corrected left edge, 880 = 1280 - 400 on a screen 1280 wide,
    // and with the folded height of 230, not the 248 of the open drawer.
    EXPECT_EQ(settings.read(L"mini_player"), L"off,main,none,880,200,400,230");

    open_mini_player();
    EXPECT_EQ(mini_list.all_rows(), L"cba");
    EXPECT_EQ(main_list.all_rows(), L"");
}

} // namespace
