// The record window, worked with the mouse as a user works it.
#include "common/core/core.h"
#include "common/core/text.h"
#include "common/ui/window.h"
#include "contracts/action_set.h"
#include "contracts/menu_group.h"
#include "contracts/play_manager.h"
#include "contracts/session_manager.h"
#include "session/session_control.h"
#include "session/session_settings.h"
#include "tests/kit/desktop.h"
#include "tests/kit/files.h"
#include "tests/kit/judges.h"
#include "tests/kit/libraries.h"
#include "tests/kit/process.h"
#include "tests/kit/screen_text.h"
#include "tests/kit/screenshot.h"
#include "tests/kit/wait.h"
#include "tests/session/playing_music.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <string>

namespace {

// The lowest row that the music level's text inks, in window coordinates, or -1.
int lowest_row_of_music_level(const kit::picture& window) {
    // The sample comes from the bottom row of the scan, so it must be bare background. Were text
    // to cover it, the blank pixels around it would count as ink and the result would be 124,
    // which the caller's upper bound rejects.
    const COLORREF blank = window.at(118, 124);
    // The scan climbs from the bottom, so the first row with a differing pixel is the lowest one
    // inked.
    for (int y = 124; y >= 100; --y)
        for (int x = 117; x < 146; ++x)
            if (window.at(x, y) != blank)
                return y;
    return -1;
}

// The level's digits reach lower than its first rectangle did, which cut them off.
void expect_whole_music_level(const kit::picture& window) {
    const int lowest = lowest_row_of_music_level(window);
    // A result of -1, when no text is drawn, fails here too. Rows 115 to 118 pass.
    EXPECT_GE(lowest, 115) << "the bottom of the level's text is cut";
    EXPECT_LT(lowest, 119);
}

// The settings button stands within the display, not astride its edge and the caption's: the rows just above and
// below it are the display's.
void expect_settings_button_within_display(const kit::picture& window) {
    // This pixel lies inside the display and gives the colour that the rows on both sides of the
    // button must match.
    const COLORREF display = window.at(60, 50);
    for (int x = 99; x < 111; ++x) {
        EXPECT_EQ(window.at(x, 42), display) << x;
        EXPECT_EQ(window.at(x, 54), display) << x;
    }
}

// One recording goes from the start button to the decoded file: start, stop, the box that reports
// the end, both choices of mixing, then closing. The tone's pitch of 441 Hz is what identifies the
// music in the file at the end.
TEST(record_window, records_the_music_from_its_buttons) {
    kit::loaded_libraries libraries(kit::stage::initialised);
    // The counts of files below rely on this folder holding nothing but what the test records.
    settings.edit([&](session_settings& s) { s.record.folder = kit::temp_path(L"녹음"); });
    ASSERT_NO_FATAL_FAILURE(play_music(kit::tone(441, 30)));

    const auto manager = first_component<session_manager>();
    const HWND window = manager->open_record_window();
    ASSERT_TRUE(window);
    // While the window is open, a second call opens nothing and returns null.
    EXPECT_FALSE(manager->open_record_window());
    kit::activate(window);
    expect_settings_button_within_display(kit::screenshot(L"record_window_idle", window));

    kit::click(kit::point_in(window, 95, 22));
    ASSERT_TRUE(kit::wait_until([] { return sessions().is_started(); }));
    // The session counts as started before its file need exist, so the file gets a wait of its
    // own.
    ASSERT_TRUE(kit::wait_until([] { return !kit::names_in(settings.get().record.folder).empty(); }));
    // The recording has to outlast the two seconds that the decoded file is checked for at the
    // end.
    kit::pump_for(2500);
    expect_whole_music_level(kit::screenshot(L"record_window_recording", window));
    // The name in the window is cut short, so the end names the file and its folder in full.
    std::wstring said;
    // The click on stop brings up a message box that has to be answered before the test can go on,
    // so the second function finds and dismisses it while the first one clicks.
    kit::meanwhile([&] { kit::click(kit::point_in(window, 121, 22)); },
                   [&] {
                       // The title is not enough to tell the box from other windows of the player.
                       // 0xFFFF is the id that Windows gives to the text of a message box, and the
                       // same control supplies the words read below.
                       const HWND box = kit::wait_for_window(
                           [](HWND each) { return kit::title_of(each) == L"VuMo Player" && GetDlgItem(each, 0xFFFF); });
                       said = window_text(GetDlgItem(box, 0xFFFF));
                       kit::screenshot(L"record_window_ended", box);
                       // This is the message that a press of OK sends. It comes last because the
                       // text and the picture need the box still open.
                       PostMessageW(box, WM_COMMAND, IDOK, 0);
                   });
    EXPECT_FALSE(sessions().is_started());
    // An assertion that stops the test, since the name at index 0 is read next.
    ASSERT_EQ(kit::names_in(settings.get().record.folder).size(), 1u);
    EXPECT_THAT(said, testing::HasSubstr(L"녹음을 마쳤습니다"));
    EXPECT_THAT(said, testing::HasSubstr(kit::names_in(settings.get().record.folder)[0]));
    EXPECT_THAT(said, testing::HasSubstr(settings.get().record.folder + L"\\"));

    // The lower choice sets mixing to 1 and the upper one, clicked next, sets it back to 0. Each
    // click is followed by a wait for the setting, so the second cannot overtake the first.
    kit::click(kit::point_in(window, 25, 161));
    ASSERT_TRUE(kit::wait_until([] { return settings.get().record.mixing == 1; }));
    kit::screenshot(L"record_window_sound_card", window);
    kit::click(kit::point_in(window, 25, 144));
    ASSERT_TRUE(kit::wait_until([] { return settings.get().record.mixing == 0; }));

    // This click closes the window, and the session has to be closed along with it.
    kit::click(kit::point_in(window, 279, 17));
    ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
    EXPECT_FALSE(sessions().is_opened());

    const auto names = kit::names_in(settings.get().record.folder);
    // Still one file: neither changing the method nor closing the window has begun another.
    ASSERT_EQ(names.size(), 1u);
    const auto decoded = kit::ffmpeg::decode(settings.get().record.folder + L"\\" + names[0]);
    // The length is checked first because the pitch is taken from 0.5 to 2 seconds, clear of the
    // start.
    EXPECT_GT(decoded.seconds(), 2);
    EXPECT_NEAR(kit::dominant_frequency(decoded.between(0.5, 2)), 441, 3);
}

// Both meters at a larger text size, while the music plays.
CHILD_SCRIPT(session_meters_at_144_dpi) {
    kit::loaded_libraries libraries(kit::stage::initialised);
    ASSERT_NO_FATAL_FAILURE(play_music(kit::tone(441, 30, 0.5)));
    const auto manager = first_component<session_manager>();
    settings.edit([&](session_settings& s) { s.record.folder = kit::temp_path(L"녹음"); });
    {
        // This first window serves to picture the box that ends a recording. It must be gone
        // before the loop below, as an open session window keeps another from opening.
        const HWND window = manager->open_record_window();
        ASSERT_TRUE(window);
        kit::activate(window);
        kit::click(kit::point_in(window, 95, 22));
        ASSERT_TRUE(kit::wait_until([] { return !kit::names_in(settings.get().record.folder).empty(); }));
        kit::pump_for(1000);
        kit::meanwhile([&] { kit::click(kit::point_in(window, 121, 22)); },
                       [&] {
                           const HWND box = kit::wait_for_window([](HWND each) {
                               return kit::title_of(each) == L"VuMo Player" && GetDlgItem(each, 0xFFFF);
                           });
                           kit::screenshot(L"record_window_ended_144dpi", box);
                           PostMessageW(box, WM_COMMAND, IDOK, 0);
                       });
        PostMessageW(window, WM_CLOSE, 0, 0);
        ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
    }
    // The loop holds pointers to the two opening methods, so both windows pass through the same
    // steps and the pointer itself tells which one is being judged.
    for (auto open : {&session_manager::open_record_window, &session_manager::open_cast_window}) {
        const HWND window = ((*manager).*open)();
        ASSERT_TRUE(window);
        // In front, and with no tip of the last click over it, so that the pictures show the window itself.
        kit::move_mouse({0, 0});
        kit::activate(window);
        // The meter shows the music once its first levels have come, which a busy machine delays.
        const wchar_t* name =
            open == &session_manager::open_record_window ? L"record_window_144dpi" : L"cast_window_144dpi";
        kit::picture shown;
        // Each try replaces the picture, so the one judged afterwards is the one in which the
        // level was first seen.
        EXPECT_TRUE(kit::wait_until([&] {
            shown = kit::screenshot(name, window);
            return lowest_row_of_music_level(shown) >= 0;
        })) << "no level is shown";
        expect_whole_music_level(shown);
        if (open == &session_manager::open_record_window)
            expect_settings_button_within_display(shown);
        PostMessageW(window, WM_CLOSE, 0, 0);
        ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
    }
}

TEST(session_meters, show_their_levels_at_a_larger_text_size) {
    // The setting is made before the child starts and lasts until the test ends, after the child
    // has finished. An exit code of 0 means that the script's own checks passed.
    const kit::screen_setting screen(144);
    EXPECT_EQ(kit::start_child(L"session_meters_at_144_dpi").wait(), 0u);
}

// The name of the file being recorded, in the display beside 파일, ends before the music meter's label (drawn from
// column 117), so that the label stays as the idle window showed it.
void expect_name_clear_of_music_label(const wchar_t* picture_name) {
    kit::loaded_libraries libraries(kit::stage::initialised);
    settings.edit([&](session_settings& s) { s.record.folder = kit::temp_path(L"녹음"); });
    ASSERT_NO_FATAL_FAILURE(play_music(kit::tone(441, 30)));
    const HWND window = first_component<session_manager>()->open_record_window();
    ASSERT_TRUE(window);
    kit::activate(window);
    // The pointer rests at the same spot for both pictures, so that hovering cannot make them
    // differ.
    kit::move_mouse({0, 0});
    const kit::picture idle = kit::screenshot(std::wstring(picture_name) + L"_idle", window);

    kit::click(kit::point_in(window, 95, 22));
    ASSERT_TRUE(kit::wait_until([] { return !kit::names_in(settings.get().record.folder).empty(); }));
    // Away from the buttons, so that no tip covers the display.
    kit::move_mouse({0, 0});
    const COLORREF display = idle.at(60, 50);
    // Gives the last column, from 45 to 116, that differs from the display's colour in rows 55 to
    // 68, or -1 when they are blank.
    auto rightmost_ink = [&](const kit::picture& shown) {
        int right = -1;
        for (int y = 55; y < 69; ++y)
            for (int x = 45; x < 117; ++x)
                if (shown.at(x, y) != display)
                    right = std::max(right, x);
        return right;
    };
    kit::picture shown;
    ASSERT_TRUE(kit::wait_until([&] {
        shown = kit::screenshot(picture_name, window);
        // Ink beyond column 80 is taken as the file name. A name ending at column 95, say, ends
        // the wait and passes the check below, while one ending at 113 ends the wait and fails it.
        return rightmost_ink(shown) > 80;
    })) << "no file name is shown";
    EXPECT_LT(rightmost_ink(shown), 112) << "the name runs into the meters";
    // The area is compared pixel by pixel with the idle picture. The assertion stops at the first
    // difference instead of reporting up to 612 of them.
    for (int y = 50; y < 68; ++y)
        for (int x = 112; x < 146; ++x)
            ASSERT_EQ(shown.at(x, y), idle.at(x, y)) << "the music label changed at " << x << "," << y;

    kit::meanwhile([&] { kit::click(kit::point_in(window, 121, 22)); },
                   [&] {
                       const HWND box = kit::wait_for_window(
                           [](HWND each) { return kit::title_of(each) == L"VuMo Player" && GetDlgItem(each, 0xFFFF); });
                       PostMessageW(box, WM_COMMAND, IDOK, 0);
                   });
    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
}

// Makes two tests of the one function, each with its own picture name so that their pictures stay
// apart.
TEST_AT_TWO_TEXT_SIZES(record_window, shows_the_file_name_clear_of_the_music_label,
                       shows_the_file_name_clear_of_the_music_label_at_a_larger_text_size,
                       expect_name_clear_of_music_label, L"record_window_file_name", L"record_window_file_name_144dpi")

TEST(record_actions, step_the_sliders_within_their_ranges_and_skip_the_sound_card_ones_when_mixing) {
    kit::loaded_libraries libraries(kit::stage::initialised);
    const auto actions = find_component<action_set>(
        [](action_set& each) { return *each.get_set_id() == make_guid("{65245352-B68E-4ECC-A710-DE04924B6A6C}"); });
    ASSERT_TRUE(actions);
    EXPECT_EQ(actions->get_count(), 21);
    actions->execute(13, {}); // with the window closed
    // With no window open the action changes nothing, and the fade keeps the value it had.
    EXPECT_EQ(settings.get().record.fade_duration, 2000);

    settings.edit([&](session_settings& s) {
        // Set to less than a whole step above zero, so that the next step down has to stop at 0
        // instead of passing below it.
        s.record.fade_duration = 10;
        s.record.mixer_volume = 400;
    });
    const HWND window = first_component<session_manager>()->open_record_window();
    ASSERT_TRUE(window);
    actions->execute(13, {});
    EXPECT_TRUE(kit::wait_until([] { return settings.get().record.fade_duration == 0; }));
    // Two steps up from 0 come to 50.
    for (int step = 0; step < 2; ++step)
        actions->execute(14, {});
    EXPECT_TRUE(kit::wait_until([] { return settings.get().record.fade_duration == 50; }));
    actions->execute(16, {});
    // There is no change to wait for here, so pending messages are handled first to let a wrong
    // one show itself.
    kit::pump_messages();
    EXPECT_EQ(settings.get().record.mixer_volume, 400);
    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
}

int fonts_in_use() {
    int count = 0;
    // Tries each 16-bit value as a handle. GetObjectType returns 0 for a value that names no
    // object, so the comparison adds 1 for a font and 0 otherwise.
    for (std::intptr_t value = 1; value < 0x10000; ++value)
        count += GetObjectType(reinterpret_cast<HGDIOBJ>(value)) == OBJ_FONT;
    return count;
}

// Each time round leaves the fonts as the first left them: a closed window keeps none of its own.
TEST(session_menus, open_their_windows_from_the_file_menu_one_at_a_time) {
    kit::loaded_libraries libraries(kit::stage::initialised);
    const std::pair<const wchar_t*, const wchar_t*> menus[] = {{L"Record", L"녹음하기"}, {L"Cast", L"방송하기"}};
    for (const auto& [name, title] : menus) {
        SCOPED_TRACE(to_utf8(title));
        const auto group =
            find_component<menu_group>([&](menu_group& each) { return std::wstring(each.get_name()) == name; });
        ASSERT_TRUE(group) << name;
        EXPECT_EQ(group->get_menu_position(), menu_position::file_tools);
        // Counts are kept per menu, so each window is measured against its own first round.
        std::vector<int> fonts;
        for (int round = 0; round < 3; ++round) {
            group->execute(0, {});
            const HWND window = kit::wait_for_window(title);
            // While one session window is open, neither opens again.
            for (const auto& [other, unused] : menus)
                find_component<menu_group>([&](menu_group& each) {
                    return std::wstring(each.get_name()) == other;
                })->execute(0, {});
            // Gives a second window time to appear before the visible ones are listed.
            kit::pump_for(200);
            EXPECT_EQ(kit::visible_windows_without_tips(GetCurrentProcessId()), std::vector<HWND>{window});
            PostMessageW(window, WM_CLOSE, 0, 0);
            ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
            kit::pump_for(100);
            fonts.push_back(fonts_in_use());
        }
        // The first round is the baseline because it may create fonts that the program keeps.
        // Counts of 12, 12, 12 would pass; 12, 13, 14 would mean that each round leaves one
        // behind.
        EXPECT_EQ(fonts.back(), fonts.front());
    }
}

} // namespace
