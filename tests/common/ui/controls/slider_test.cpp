/*
 * Sends mouse and keyboard input to sliders and a scroll bar and compares the messages, positions,
 * pixels and tips that result. Reactions arrive as messages, so a test first waits on
 * `window.heard` or a condition and only then compares. The counts given to `wait_for` are totals
 * since the test began, because `heard` keeps what it has received. A scroll bar test that holds
 * the button must let it go itself at its end.
 */
#include "common/core/text.h"
#include "common/ui/bitmap_scroll.h"
#include "common/ui/bitmap_slider.h"
#include "common/ui/bitmap_sliderx.h"
#include "tests/common/ui/controls/gallery.h"

using sliders = gallery_test;

TEST_F(sliders, follow_a_drag_to_both_ends_and_report_large_positions_whole) {
    const HWND slider = window.item(IDC_SLIDER);
    const int length = client_rect_of(slider).right;

    // The drag ends 40 pixels beyond the right edge, so the position has to stop at the maximum
    // instead of following the pointer.
    kit::drag(kit::centre_of(slider), kit::point_in(slider, length + 40, 30));
    ASSERT_TRUE(window.heard.wait_for(msg_slider_moved));
    // The press itself already moves the thumb: the centre stands for (4000 + 96000) / 2 = 50000,
    // and 600 allows for whole pixels.
    EXPECT_NEAR(window.heard.of(msg_slider_moving).front().lparam, 50000, 600);
    EXPECT_EQ(window.heard.of(msg_slider_moved).back().wparam, IDC_SLIDER);
    // 96000 is above 65535 and would be cut in half of a parameter, so the position fills lparam
    // and the control's id goes in wparam.
    EXPECT_EQ(window.heard.of(msg_slider_moved).back().lparam, 96000);
    EXPECT_EQ(window.slider(IDC_SLIDER).get_tooltip_text(), L"96000 Hz");

    // Starting a little above the minimum makes the final 4000 proof that the drag moved the
    // slider down.
    window.set_slider_pos(IDC_SLIDER, 4010);
    kit::drag(kit::point_in(slider, 4, 4), kit::point_in(slider, -40, 4));
    ASSERT_TRUE(window.heard.wait_for(msg_slider_moved, 2));
    EXPECT_EQ(window.slider_pos(IDC_SLIDER), 4000);
}

TEST_F(sliders, move_by_key_inside_a_dialog) {
    SetFocus(window.item(IDC_SLIDER));
    // Each position builds on the one before, so the order matters: Next adds 20 to 4000, Right
    // adds 1, Up takes 1 away, and Prior takes 20 from 96000.
    const std::pair<const char*, int> steps[] = {{"Home", 4000}, {"Next", 4020}, {"Right", 4021},
                                                 {"Up", 4020},   {"End", 96000}, {"Prior", 95980}};
    for (size_t count = 1; const auto& [key, position] : steps) {
        kit::press_key(key);
        ASSERT_TRUE(window.heard.wait_for(msg_slider_moved, count++)) << key;
        EXPECT_EQ(window.heard.of(msg_slider_moved).back().lparam, position) << key;
        EXPECT_EQ(window.heard.of(msg_slider_moving).back().lparam, position) << key;
    }
}

TEST_F(sliders, keep_still_when_disabled_or_without_a_range) {
    const HWND slider = window.item(IDC_SLIDER);
    window.slider(IDC_SLIDER).enable(false);
    kit::click(kit::centre_of(slider));
    // There is no message to wait for when nothing should happen, so this gives a wrong one time
    // to arrive.
    kit::pump_for(200);
    EXPECT_EQ(window.slider_pos(IDC_SLIDER), 4000);
    EXPECT_TRUE(window.heard.of(msg_slider_moved).empty());
    EXPECT_FALSE(window_style(slider) & WS_TABSTOP);

    window.slider(IDC_SLIDER).enable(true);
    // With both ends equal there is a single possible position. The click still ends in a moved
    // message, but the value stays at 4000.
    window.slider(IDC_SLIDER).set_range(4000, 4000);
    kit::click(kit::centre_of(slider));
    ASSERT_TRUE(window.heard.wait_for(msg_slider_moved));
    EXPECT_EQ(window.slider_pos(IDC_SLIDER), 4000);
    EXPECT_TRUE(window_style(slider) & WS_TABSTOP);
}

TEST_F(desk_test, an_upright_slider_paints_fill_thumb_and_channel_from_its_own_copies) {
    constexpr COLORREF channel = RGB(0, 0, 90), fill = RGB(0, 160, 0), thumb = RGB(250, 200, 0);
    blank_dialog window;
    kit::activate(window.hwnd);
    bitmap_slider slider;
    slider.init(window.spare());
    slider.set_vertical(true);
    // The pixel counts below are exact, and a focus rectangle would add pixels of its own.
    slider.draw_focus_rect(false, false);
    {
        // The images die at the end of this block, before the slider is clicked and looked at, so
        // it can paint them only from copies.
        const dib channel_image(12, 110, channel), fill_image(12, 110, fill), thumb_image(12, 10, thumb);
        slider.set_channel(&channel_image, &fill_image, false);
        slider.set_thumb(&thumb_image, nullptr, false);
    }

    kit::click(kit::point_in(slider.hwnd, 6, 35));
    ASSERT_TRUE(window.heard.wait_for(msg_slider_moved));

    // The thumb can travel 110 - 10 = 100 pixels. Centred on the pointer at y = 35 it starts at y
    // = 30, which is position 30.
    EXPECT_EQ(slider.get_pos(), 30);
    const kit::picture shown = look_of(slider.hwnd, L"slider_upright");
    // Fill covers the 30 rows above the thumb, the thumb 10, and the channel the other 70, which
    // together make the 110 rows of the image.
    EXPECT_EQ(shown.count_of(fill), 12u * 30);
    EXPECT_EQ(shown.count_of(thumb), 12u * 10);
    EXPECT_EQ(shown.count_of(channel), 12u * 70);
}

class scroll_bar : public desk_test {
protected:
    scroll_bar() {
        kit::activate(window.hwnd);
        bar.init_standard(window.spare(), 200, false);
        bar.set_range(0, 1000);
    }

    // Returns with the mouse button still down, after one press has led to three scroll messages.
    void hold_plus_button() {
        kit::mouse_down(kit::point_in(bar.hwnd, 196, 5));
        ASSERT_TRUE(window.heard.wait_for(WM_HSCROLL, 3));
    }

    // Messages already on their way arrive in the first 50 ms and are counted in `steps`. Any
    // growth in the 400 ms after that means the repeating still runs.
    void expect_no_more_steps() {
        kit::pump_for(50);
        const size_t steps = window.heard.of(WM_HSCROLL).size();
        kit::pump_for(400);
        EXPECT_EQ(window.heard.of(WM_HSCROLL).size(), steps);
    }

    // Declared before the bar, so the window exists when the bar is set up and is destroyed after
    // it.
    blank_dialog window;
    bitmap_scroll bar;
};

TEST_F(scroll_bar, repeats_while_a_button_is_held) {
    hold_plus_button();
    kit::mouse_up();
    // The release has to be handled before the steps are counted, or a late repeat would look like
    // a failure.
    ASSERT_TRUE(kit::wait_until([&] { return !bar.is_lbutton_down(); }));
    expect_no_more_steps();

    const std::vector<heard_message> steps = window.heard.of(WM_HSCROLL);
    EXPECT_EQ(steps[0].wparam, MAKEWPARAM(SB_THUMBPOSITION, 1));
    EXPECT_EQ(steps[2].wparam, MAKEWPARAM(SB_THUMBPOSITION, 3));
    EXPECT_EQ(steps[0].lparam, reinterpret_cast<LPARAM>(bar.hwnd));
    // Positions count up from 1, and one message more than the final position is expected:
    // position 3 goes with four messages.
    EXPECT_EQ(bar.get_pos() + 1, std::ssize(steps));
}

TEST_F(scroll_bar, stops_repeating_when_the_capture_is_lost) {
    hold_plus_button();
    // Another window takes the capture while the button is still down, so the bar has to stop
    // without seeing a release.
    SetCapture(window.hwnd);
    expect_no_more_steps();
    kit::mouse_up();
}

TEST_F(scroll_bar, stops_repeating_when_its_window_is_destroyed) {
    hold_plus_button();
    // The `bar` object outlives its window here, so its repeating must end with the window and not
    // with the object.
    DestroyWindow(bar.hwnd);
    expect_no_more_steps();
    EXPECT_FALSE(bar.subclassed);
    kit::mouse_up();
}

TEST_F(sliders, show_their_value_in_a_tip_under_the_pointer) {
    const HWND slider = window.item(IDC_SLIDER);
    kit::move_mouse(kit::centre_of(slider));
    ASSERT_TRUE(kit::wait_until([] { return kit::shown_tip_text().has_value(); }));
    kit::screenshot(L"slider_tip");
    EXPECT_EQ(kit::shown_tip_text(), L"4000 Hz");
}

// The tooltip window of the window's thread that holds a tip for the control.
HWND tooltip_of(HWND control) {
    // A lambda passed as a Windows callback cannot capture, so the control and the result travel
    // through the LPARAM.
    struct search {
        HWND control;
        HWND found = nullptr;
    } wanted{control};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND each, LPARAM context) CALLBACK -> BOOL {
            auto& wanted = *reinterpret_cast<search*>(context);
            // This size ends before `lpReserved`, which older common controls do not know. The
            // tool is looked up by the control's handle as both its owner and its id.
            TOOLINFOW tool{.cbSize = TTTOOLINFOW_V2_SIZE,
                           .uFlags = TTF_IDISHWND,
                           .hwnd = wanted.control,
                           .uId = reinterpret_cast<UINT_PTR>(wanted.control)};
            // The class is checked first, because the number of a tooltip message can mean
            // something else to a window of another class.
            if (kit::class_of(each) == TOOLTIPS_CLASSW && SendMessageW(each, TTM_GETTOOLINFOW, 0, LPARAM(&tool)))
                wanted.found = each;
            // FALSE ends the enumeration at the first match. If none matches, `found` stays null.
            return !wanted.found;
        },
        LPARAM(&wanted));
    return wanted.found;
}

// A tooltip window for each control cost a dialog of two dozen buttons a fifth of a second to open.
TEST_F(gallery_test, controls_share_one_tooltip_window_and_each_shows_its_own_tip) {
    const HWND shared = tooltip_of(window.item(IDC_SLIDER));
    ASSERT_TRUE(shared);
    EXPECT_EQ(tooltip_of(window.item(IDC_BUTTON)), shared);
    EXPECT_EQ(tooltip_of(window.item(IDC_OTHER_BUTTON)), shared);

    for (const auto& [control, tip] :
         {std::pair{IDC_SLIDER, L"4000 Hz"}, {IDC_BUTTON, L"위로"}, {IDC_OTHER_BUTTON, L"아래로"}}) {
        // The pointer rests on the label until no tip is shown, so a tip left over from the
        // previous control cannot be taken for the next one.
        kit::move_mouse(kit::centre_of(window.item(IDC_LABEL)));
        ASSERT_TRUE(kit::wait_until([] { return !kit::shown_tip_text(); }));
        kit::move_mouse(kit::centre_of(window.item(control)));
        EXPECT_TRUE(kit::wait_until([&] { return kit::shown_tip_text() == tip; })) << to_utf8(tip);
    }
}
