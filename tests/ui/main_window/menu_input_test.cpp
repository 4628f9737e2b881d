// Menus and keys, with the real mouse and keyboard.
#include "tests/ui/main_window/main_window_support.h"

namespace {

// The left edge of the open popup.
std::optional<int> popup_left() {
    // #32768 is the window class that Windows gives to its menus. The first such window found
    // decides the answer, and nullopt means that no menu is open, which the first test below
    // relies on to see a menu closed.
    for (HWND window : kit::visible_windows())
        if (kit::class_of(window) == L"#32768")
            return screen_rect_of(window).left;
    return std::nullopt;
}

// Polls, because a menu opens some time after the click or key that asks for it. While no menu is
// open popup_left() is empty, and an empty optional is equal to no number, so the wait simply goes
// on. The sprite's left is added to the window's left edge unscaled, so one skin unit must be one
// screen pixel here.
bool popup_opens_under(HWND main, int menu) {
    return kit::wait_until(
        [&] { return popup_left() == screen_rect_of(main).left + main_sheet::menus[menu].place.left; });
}

bool is_on_top(HWND window) {
    return GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST;
}

} // namespace

TEST(menu_buttons, a_popup_follows_the_mouse_and_closes_at_a_second_click) {
    running_window window;
    kit::meanwhile([&] {
        click_on(window.main, main_sheet::menus[0]);
        EXPECT_TRUE(popup_opens_under(window.main, 0));
        // A move without a press: the open menu must give way to that of the button now under the
        // pointer.
        kit::move_mouse(middle_of(window.main, main_sheet::menus[1].place));
        EXPECT_TRUE(popup_opens_under(window.main, 1));
        kit::pump_for(500);
        kit::screenshot(L"main_window_play_menu");

        click_on(window.main, main_sheet::menus[1]);
        // A fixed wait, since polling for "no popup" would already pass in the moment between a
        // close and a wrong reopening. The click fell on the button whose menu was open, so the
        // same press could both close the menu and open it again.
        kit::pump_for(500);
        EXPECT_EQ(popup_left(), std::nullopt);

        kit::press_key("alt+p");
        EXPECT_TRUE(popup_opens_under(window.main, 1));
        for (auto key : {"Down", "Down", "Return"})
            kit::press_key(key);
    });
    EXPECT_TRUE(kit::wait_until([&] { return window.player().get_play_order() == play_order::repeat_all; }));
}

// The tip shows below the pointer, where this button's menu opens.
TEST(menu_buttons, a_tip_gives_way_to_the_menu_of_its_button) {
    running_window window;
    kit::meanwhile([&] {
        const POINT on_button = middle_of(window.list_window, playlist_sheet::manage.place);
        kit::move_mouse(on_button);
        const HWND tip = kit::wait_for_window(L"tooltips_class32");
        // Mouse messages carry client coordinates while on_button is in screen coordinates.
        // ScreenToClient overwrites the point that it gets, so it works on a copy.
        POINT in_window = on_button;
        ScreenToClient(window.list_window, &in_window);
        // Not kit::click, which puts tips away first.
        PostMessageW(window.list_window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(in_window.x, in_window.y));
        PostMessageW(window.list_window, WM_LBUTTONUP, 0, MAKELPARAM(in_window.x, in_window.y));
        kit::wait_for_window(L"#32768");
        kit::pump_for(300);
        kit::screenshot(L"playlist_manage_menu");
        // The handle was taken while the tip was showing. IsWindowVisible is false for a hidden
        // window and for a destroyed one, so either way of putting the tip away passes.
        EXPECT_FALSE(IsWindowVisible(tip));
        kit::press_key("Escape");
    });
}

// A click that comes before the tip's delay is over must stop the tip too.
TEST(menu_buttons, a_quick_click_leaves_no_tip_over_the_menu) {
    running_window window;
    for (const skin_sprite* button : {&playlist_sheet::manage, &playlist_sheet::add}) {
        kit::meanwhile([&] {
            click_on(window.list_window, *button);
            kit::wait_for_window(L"#32768");
            // Here success is the wait running out: a tip seen at any look within the 2000 ms
            // fails the test. The menu stays open meanwhile, so a tip that comes late is caught
            // too.
            EXPECT_FALSE(kit::wait_until(
                [] {
                    return std::ranges::any_of(kit::visible_windows(),
                                               [](HWND shown) { return kit::class_of(shown) == L"tooltips_class32"; });
                },
                2000));
            kit::press_key("Escape");
        });
        // Takes the pointer off the button, so that the next button's turn starts with the pointer
        // elsewhere.
        kit::move_mouse(kit::centre_of(window.main));
    }
}

TEST(menu_buttons, a_panel_button_opens_its_group_above_itself) {
    running_window window;
    constexpr RECT panel = equalizer_sheet::place, button = equalizer_sheet::normalize.place;
    kit::meanwhile([&] {
        click_on(window.main, equalizer_sheet::normalize, panel);
        const RECT popup = screen_rect_of(kit::wait_for_window(L"#32768"));
        // The button's place counts from the panel's corner, and the panel's from the window's, so
        // both offsets are added before the point is turned into a screen position.
        const POINT corner = kit::point_in(window.main, panel.left + button.left, panel.top + button.top);
        EXPECT_EQ(popup.left, corner.x);
        // A RECT's bottom lies just past its last row, so equality means that the menu touches the
        // button's top edge without covering it.
        EXPECT_EQ(popup.bottom, corner.y);
        kit::press_key("Escape");
    });
}

// A press on the ground starts a move only while the button is still down; a move would take the keys.
TEST(main_keys, still_work_after_a_click_on_the_ground_of_the_window) {
    running_window window;
    kit::activate(window.main);
    constexpr POINT ground{177, 76};
    PostMessageW(window.main, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ground.x, ground.y));
    // Posted straight after the press, so the release can already be waiting in the queue when the
    // window handles the press.
    PostMessageW(window.main, WM_LBUTTONUP, 0, MAKELPARAM(ground.x, ground.y));
    kit::pump_for(500);
    kit::press_key("Down");
    // Takes it that the volume starts at 1000, so a single step down is enough to show that the
    // key arrived.
    EXPECT_TRUE(kit::wait_until([&] { return window.player().get_volume() < 1000; }));
}

TEST(main_keys, also_work_in_the_playlist_unless_it_has_a_use_for_them) {
    running_window window;
    kit::press_key("Down");
    kit::turn_wheel(kit::point_in(window.main, 200, 8), -2);
    // One key and a wheel turn of -2 bring the volume to 850. This is the mark that the keys
    // pressed in the playlist below must leave alone.
    ASSERT_TRUE(kit::wait_until([&] { return window.player().get_volume() == 850; }));

    kit::activate(window.list_window);
    // The order matters: "m" comes last, so once the mute shows, the keys before it have been
    // handled and the volume can be checked without another wait.
    for (auto key : {"Down", "ctrl+a", "m"})
        kit::press_key(key);
    ASSERT_TRUE(kit::wait_until([&] { return window.player().get_mute(); }));
    EXPECT_EQ(window.player().get_volume(), 850u);
    EXPECT_FALSE(is_on_top(window.main));
}

// A tip's text keeps clear of its border: Hangul that runs past the font's height would be cut at the bottom.
TEST(menu_buttons, a_tip_shows_its_whole_text) {
    running_window window;
    kit::meanwhile([&] {
        kit::move_mouse(middle_of(window.main, main_sheet::video.place));
        const HWND tip = kit::wait_for_window(L"tooltips_class32");
        kit::pump_for(300);
        const kit::picture look = kit::screenshot(L"main_window_video_tip", tip);
        // Row 0 is the border, so row 1 at mid-width gives the plain background with which the
        // whole inner edge is compared.
        const COLORREF paper = look.at(look.width / 2, 1);
        // Walks the rows just inside the top and bottom borders. For a tip 100 wide and 20 high
        // that is x from 1 to 98 on rows 1 and 18; the loop after it does the same for the left
        // and right columns.
        for (int x = 1; x + 1 < look.width; ++x)
            for (const int y : {1, look.height - 2})
                ASSERT_EQ(look.at(x, y), paper) << x << ", " << y << " of " << look.width << " x " << look.height;
        for (int y = 1; y + 1 < look.height; ++y)
            for (const int x : {1, look.width - 2})
                ASSERT_EQ(look.at(x, y), paper) << x << ", " << y << " of " << look.width << " x " << look.height;
        // An empty tip would pass both loops above. Border and paper make only two colours, so
        // more than three shows that text was drawn.
        EXPECT_GT(look.distinct_colours(), 3u) << "a tip with no text";
    });
}
