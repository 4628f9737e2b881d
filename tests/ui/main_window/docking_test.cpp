/*
 * Drives the player's main window with clicks, drags and stored settings, and checks where it, its
 * playlist and extra windows registered with the window_snapper end up. Settings are written
 * before the running_window is created, because they are to take effect as it starts. Moves that
 * follow from input arrive through messages, so those tests wait for the first sign of a change
 * and then pump for a while before they compare places.
 */
#include "tests/ui/main_window/main_window_support.h"

#include "common/core/handles.h"
#include "contracts/skin_ids.h"
#include "contracts/window_snapper.h"
#include "tests/kit/imports.h"

namespace {

// The popup belongs to the main window and is created hidden. Callers declare it after their
// running_window, so it is destroyed first, while its owner still exists.
unique_window registered_window(HWND owner, int x, int y) {
    unique_window window(CreateWindowW(L"STATIC", L"", WS_POPUP, x, y, 80, 80, owner, nullptr, nullptr, nullptr));
    first_component<window_snapper>()->register_window(window.get());
    return window;
}

constexpr RECT second_work_area{1280, 0, 2560, 1000};

// Called in place of GetMonitorInfoW, so its signature and calling convention must match. It
// ignores the handle: whichever monitor is asked about, the answer is the second one.
BOOL WINAPI describe_second_monitor(HMONITOR, MONITORINFO* monitor) {
    monitor->rcMonitor = monitor->rcWork = second_work_area;
    return TRUE;
}

} // namespace

TEST(window_group, docked_windows_move_with_the_main_window_and_others_stay) {
    running_window window;
    const RECT before = screen_rect_of(window.main);
    // One pixel off the edge, and never moved once registered: it is near the main window without
    // being docked to it.
    const unique_window apart = registered_window(window.main, before.right + 1, before.top);
    const unique_window snapped = registered_window(window.main, 900, 900);
    // Ten pixels off is near enough for this move to snap. The gap closes, so after the drag the
    // window's left edge lies on the main window's right.
    place_window(snapped.get(), rect_at(before.right + 10, before.top + 100, 80, 80));

    kit::drag(kit::point_in(window.main, 200, 8), kit::point_in(window.main, 150, 108));

    ASSERT_TRUE(kit::wait_until([&] { return screen_rect_of(window.main).top > before.top + 50; }));
    kit::pump_for(300);
    const RECT after = screen_rect_of(window.main);
    EXPECT_EQ(screen_rect_of(window.list_window).left, after.left);
    EXPECT_EQ(screen_rect_of(window.list_window).top, after.bottom);
    EXPECT_EQ(screen_rect_of(snapped.get()).left, after.right);
    EXPECT_EQ(screen_rect_of(apart.get()).top, before.top);
}

TEST(window_group, minimising_hides_the_group_and_restoring_shows_what_was_shown) {
    running_window window;
    const RECT list_place = screen_rect_of(window.list_window);
    const unique_window hidden = registered_window(window.main, 600, 600);

    click_on(window.main, main_sheet::minimize);
    ASSERT_TRUE(kit::wait_until([&] { return IsIconic(window.main) && !IsWindowVisible(window.list_window); }));
    kit::pump_for(500);
    ShowWindow(window.main, SW_RESTORE);

    EXPECT_TRUE(kit::wait_until([&] { return IsWindowVisible(window.list_window); }));
    EXPECT_FALSE(IsWindowVisible(hidden.get()));
    kit::pump_for(500);
    EXPECT_TRUE(wait_for_size(window.main, 347, 291));
    // Windows parks a minimised window far off the screen. The list must not have followed it
    // there, so both have to stand where they stood before.
    EXPECT_EQ(screen_rect_of(window.list_window).top, list_place.top);
    EXPECT_EQ(screen_rect_of(window.main).bottom, list_place.top);
}

TEST(window_group, windows_stored_off_the_screen_come_back) {
    config_section(L"app").write(L"main_window", L"main,5000,-4000,0,0");
    config_section(L"app").write(L"playlist", L"on,-9000,9000,-5,3");
    running_window window;

    const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // Each coordinate is pulled to the edge it lies beyond: x 5000 to the right, y -4000 to the
    // top, and the list's -9000 and 9000 to the left and the bottom.
    EXPECT_EQ(screen_rect_of(window.main).right, screen.right);
    EXPECT_EQ(screen_rect_of(window.main).top, 0);
    EXPECT_EQ(screen_rect_of(window.list_window).left, 0);
    EXPECT_EQ(screen_rect_of(window.list_window).bottom, screen.bottom);
}

TEST(window_group, a_run_keeps_the_places_of_the_main_window_and_its_hidden_list_as_they_were) {
    const config_section app(L"app");
    app.write(L"main_window", L"main,100,80,0,0");
    app.write(L"playlist", L"off,600,400,420,300");
    { running_window window; }

    // Read only after the inner scope has ended the run, so that whatever it stored on closing is
    // compared too.
    EXPECT_EQ(std::pair(app.read(L"main_window"), app.read(L"playlist")),
              std::pair(std::wstring(L"main,100,80,0,0"), std::wstring(L"off,600,400,420,300")));
}

TEST(window_group, a_window_on_a_second_monitor_stays_there_when_it_is_shown) {
    running_window window;
    // Replaced after the main window is up, so its own start still sees the real monitor. The
    // window at 1480 lies within the work area and stays; the one at 2760 is brought back until
    // its right edge is at 2560.
    kit::replace_import(L"vumo_common.dll", L"user32.dll", "GetMonitorInfoW",
                        reinterpret_cast<void*>(describe_second_monitor));
    const unique_window there = registered_window(window.main, second_work_area.left + 200, 100);
    const unique_window beyond = registered_window(window.main, second_work_area.right + 200, 100);

    for (HWND shown : {there.get(), beyond.get()})
        SendMessageW(shown, WM_SHOWWINDOW, TRUE, 0);

    EXPECT_EQ(screen_rect_of(there.get()).left, second_work_area.left + 200);
    EXPECT_EQ(screen_rect_of(beyond.get()).right, second_work_area.right);
}

TEST(window_group, a_docked_list_stays_below_the_main_window_as_it_changes_height) {
    running_window window;
    ASSERT_EQ(screen_rect_of(window.list_window).top, screen_rect_of(window.main).bottom);
    const int full_height = height_of(screen_rect_of(window.main));
    const auto list_hangs_below = [&] {
        return screen_rect_of(window.list_window).top == screen_rect_of(window.main).bottom;
    };

    click_on(window.main, equalizer_sheet::hide_panel, equalizer_sheet::place);
    ASSERT_TRUE(kit::wait_until([&] { return height_of(screen_rect_of(window.main)) < full_height; }));
    kit::pump_for(300);
    EXPECT_TRUE(list_hangs_below()) << "without the panel";

    click_on(window.main, main_sheet::switch_mode);
    ASSERT_TRUE(wait_for_size(window.main, 347, 29));
    kit::pump_for(300);
    EXPECT_TRUE(list_hangs_below()) << "compact";

    click_on(window.main, compact_sheet::switch_mode);
    // The panel was hidden earlier, so the wait asks only for more than the 29 pixels of the
    // compact window, not for full_height.
    ASSERT_TRUE(kit::wait_until([&] { return height_of(screen_rect_of(window.main)) > 29; }));
    kit::pump_for(300);
    EXPECT_TRUE(list_hangs_below()) << "back from compact";
}
