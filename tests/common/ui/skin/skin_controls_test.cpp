/*
 * Works a skin's buttons, sliders and list with the mouse and checks what is drawn and what is
 * reported. The skin draws on a canvas, whose pixels show a control's state, and sends its reports
 * to the window, which collects them in `messages`. Both happen while messages are pumped, so
 * tests wait with `take`, `turns` or `wait_until` before they compare. Tests that hold the mouse
 * button release it themselves, also after the capture or the skin is gone.
 */
#include "tests/common/ui/skin/plain_skin.h"
#include "tests/kit/screenshot.h"

#include <commctrl.h>

namespace {

using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;

class skin_controls : public plain_skin {
protected:
    // 90 pixels of travel, from x = 25 to x = 115.
    skin_scroll& add_slider(unsigned id, int maximum, bool report_on_release) {
        // The track is 100 pixels wide and the thumb 10, so the thumb's centre can move from 25 to
        // 115.
        auto slider = make_skin_slider(id, L"볼륨", {20, 60, 120, 70}, sprite_at({20, 60, 30, 70}), maximum);
        slider->report_on_release = report_on_release;
        look->add_control(region, std::move(slider));
        return *look->get_slider(id);
    }

    // Returns with the button still held, after one press has brought three commands.
    void hold_repeating_button() {
        add_button(5, {20, 20, 40, 40}).auto_repeat = true;
        window.show();
        kit::mouse_down(window.at(30, 30));
        EXPECT_THAT(window.take(3), Each(command(5)));
    }

    // Messages already posted are dropped first, so anything found after 350 ms was sent by a
    // repeat that still runs.
    void expect_silence() {
        kit::pump_messages();
        window.messages.clear();
        kit::pump_for(350);
        EXPECT_THAT(window.messages, IsEmpty());
    }

    int tool_count() const { return SendMessageW(look->get_tooltip(), TTM_GETTOOLCOUNT, 0, 0); }

    std::wstring tool_text(unsigned id) const {
        // Stays empty when the tooltip window has no such tool, so a missing tool reads as no
        // text.
        wchar_t text[256] = L"";
        TOOLINFOW tool{.cbSize = sizeof tool, .hwnd = window.hwnd, .uId = id, .lpszText = text};
        SendMessageW(look->get_tooltip(), TTM_GETTEXTW, std::size(text), reinterpret_cast<LPARAM>(&tool));
        return text;
    }
};

TEST_F(skin_controls, a_button_follows_the_mouse_and_tells_the_window_and_its_owner) {
    recording_window owner;
    look->owner = owner.hwnd;
    add_button(7, {20, 20, 40, 40});
    window.show();

    kit::move_mouse(window.at(30, 30));
    EXPECT_TRUE(turns(30, 30, over));
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
    kit::mouse_down(window.at(30, 30));
    // Looks at the screen and not at the canvas, so the pressed look must really have been
    // painted.
    EXPECT_TRUE(kit::wait_until([&] { return kit::screenshot(L"skin_pressed", window.hwnd).at(30, 30) == pressed; }));
    // Pressing alone reports nothing. The command follows on release.
    EXPECT_THAT(window.messages, IsEmpty());
    kit::mouse_up();

    EXPECT_THAT(window.take(1), ElementsAre(command(7)));
    EXPECT_THAT(owner.take(1), ElementsAre(received{WM_COMMAND, 7, 0}));
    // The pointer still rests on the button, so it goes back to `over` and not to `normal`.
    EXPECT_EQ(pixel(30, 30), over);
    kit::move_mouse({5, 5});
    EXPECT_TRUE(turns(30, 30, normal));

    CreateWindowW(L"BUTTON", L"", WS_CHILD, 0, 0, 1, 1, window.hwnd, reinterpret_cast<HMENU>(9), nullptr, nullptr);
    // Id 9 belongs to an ordinary child window and not to a control of the skin, so the owner must
    // not hear of it.
    SendMessageW(window.hwnd, WM_COMMAND, 9, 0);
    kit::pump_messages();
    EXPECT_THAT(owner.messages, IsEmpty());
}

TEST_F(skin_controls, a_click_goes_to_the_nearest_usable_control) {
    add_button(1, {30, 20, 60, 50});
    add_button(2, {20, 20, 50, 50});
    // With a release command set, one click brings two messages, first 3 and then 8.
    add_button(3, {100, 20, 120, 40}).release_command = 8;
    add_button(4, {150, 20, 170, 40});
    look->set_enable(4, false);
    window.show();

    kit::click(window.at(160, 30));
    kit::click(window.at(40, 30), kit::button::right);
    // The point lies in both buttons 1 and 2. Button 2 gets the click until it is hidden, and then
    // button 1 does.
    kit::click(window.at(40, 30));
    // Exactly one message in all, so neither the disabled button nor the right click on a button
    // has sent a command.
    EXPECT_THAT(window.take(1), ElementsAre(command(2)));
    look->set_visible(2, false);
    kit::click(window.at(110, 30));
    kit::click(window.at(40, 30));
    EXPECT_THAT(window.take(3), ElementsAre(command(3), command(8), command(1)));

    kit::click(window.at(100, 80), kit::button::right);
    EXPECT_EQ(std::get<0>(window.take(1).at(0)), WM_CONTEXTMENU);
}

TEST_F(skin_controls, empty_ground_moves_the_window) {
    window.show();
    const POINT from = window.at(100, 50);
    const RECT before = screen_rect_of(window.hwnd);

    kit::meanwhile([&] { kit::drag(from, {from.x + 200, from.y + 100}); });

    // The window manager takes over a few pixels into the drag.
    EXPECT_TRUE(kit::wait_until([&] { return screen_rect_of(window.hwnd).left > before.left + 100; }));
    // The window was moved and not resized: its client area is still the 200 x 100 of the design.
    EXPECT_EQ(client_rect_of(window.hwnd), design);
}

TEST_F(skin_controls, a_change_of_state_repaints_that_control_only) {
    constexpr RECT place{20, 20, 40, 40};
    add_button(1, place);
    add_button(2, {60, 20, 80, 40});
    add_slider(3, 90, false);
    window.show();
    // Each step starts from the state the last one left. The check survives hiding, so the button
    // comes back pressed. The last number counts tooltips: a hidden or disabled control loses its
    // own, which leaves 2 of 3.
    const std::tuple<std::function<void()>, COLORREF, int> steps[] = {
        {[&] { look->set_check(1, true); }, pressed, 3},    {[&] { look->set_visible(1, false); }, ground, 2},
        {[&] { look->set_visible(1, true); }, pressed, 3},  {[&] { look->set_check(1, false); }, normal, 3},
        {[&] { look->set_enable(1, false); }, disabled, 2}, {[&] { look->set_enable(1, true); }, normal, 3},
    };
    for (const auto& [change, colour, tools] : steps) {
        EXPECT_EQ(window.invalidated_by(change), place);
        EXPECT_EQ(pixel(30, 30), colour);
        EXPECT_EQ(tool_count(), tools);
    }
    // With 90 positions on 90 pixels the thumb moves from x = 20 to x = 60. The repaint covers the
    // old and the new place, 20 to 70.
    EXPECT_EQ(window.invalidated_by([&] { look->set_position(3, 40); }), (RECT{20, 60, 70, 70}));
}

TEST_F(skin_controls, buttons_that_share_a_place_can_be_switched_in_either_order) {
    add_button(1, {20, 20, 40, 40});
    add_button(2, {20, 20, 40, 40});
    look->set_check(2, true);

    // Button 1 lies on the same pixels as button 2, so hiding or disabling it must not paint over
    // the checked look of button 2.
    look->set_visible(1, false);
    look->set_enable(1, false);

    EXPECT_EQ(pixel(30, 30), pressed);
    EXPECT_EQ(look->find_control({30, 30})->id, 2u);
}

TEST_F(skin_controls, auto_repeat_ends_on_release) {
    hold_repeating_button();
    kit::mouse_up();
    // The capture is given up when the release is handled, which marks the moment after which
    // silence is expected.
    EXPECT_TRUE(kit::wait_until([] { return !GetCapture(); }));
    expect_silence();
}

TEST_F(skin_controls, auto_repeat_ends_when_the_capture_is_lost) {
    hold_repeating_button();
    // The mouse button is still down, so the loss of the capture alone has to end the repeating.
    ReleaseCapture();
    expect_silence();
    kit::mouse_up();
}

TEST_F(skin_controls, auto_repeat_ends_when_its_command_destroys_the_skin) {
    hold_repeating_button();
    // The skin is destroyed while its own command is being delivered. Should the hook run again,
    // resetting the empty pointer does nothing.
    window.after_message = [&] { look.reset(); };
    window.take(1);
    expect_silence();
    EXPECT_FALSE(GetCapture());
    kit::mouse_up();
}

TEST_F(skin_controls, a_slider_reports_while_it_moves_and_stops_at_its_ends) {
    add_slider(3, 100, false);
    window.show();

    kit::mouse_down(window.at(70, 65));
    // x = 70 is 45 pixels into the 90 of travel, which is half of 100.
    ASSERT_TRUE(kit::wait_until([&] { return look->get_position(3) == 50; }));
    // (97 - 25) / 90 of 100 is 80. The pointer is below the track at y = 90, and the drag goes on
    // all the same.
    kit::move_mouse(window.at(97, 90));
    EXPECT_TRUE(
        kit::wait_until([&] { return testing::Value(window.messages, Contains(scrolled(WM_HSCROLL, 3, 80))); }));
    kit::move_mouse(window.at(400, 65));
    kit::mouse_up();

    ASSERT_TRUE(kit::wait_until([&] { return !look->get_slider(3)->dragging; }));
    kit::pump_messages();
    EXPECT_EQ(window.messages.back(), scrolled(WM_HSCROLL, 3, 100));
    // At the maximum the thumb's centre stands at 115, so the thumb covers 110 to 120 even though
    // the pointer went on to 400.
    EXPECT_EQ(bounds_of_colour(look->get_canvas(), normal), (RECT{110, 60, 120, 70}));
}

// The bare number stays for a slider without a label; a labelled one says what its value means, also on hover.
TEST_F(skin_controls, a_labelled_slider_tells_its_value_while_dragged_and_under_the_pointer) {
    look->add_control(region, make_skin_slider(3, L"볼륨", {20, 80, 120, 90}, sprite_at({20, 80, 30, 90}), 100));
    add_slider(4, 100, true);
    auto unnamed = make_skin_slider(5, L"", {150, 10, 160, 70}, sprite_at({150, 10, 160, 20}), 60);
    unnamed->report_on_release = true;
    look->add_control(region, std::move(unnamed));
    look->set_value_label(4, [](int value) { return std::to_wstring(value) + L"%"; });
    look->set_value_label(5, [](int value) { return std::to_wstring(value - 30) + L" dB"; });
    window.show();
    EXPECT_EQ(tool_text(4), L"볼륨 0%");
    // This upright slider is at position 0, the top, and its label gets 60 - 0 = 60, so 60 - 30
    // gives 30 dB.
    EXPECT_EQ(tool_text(5), L"30 dB") << "a slider without a tooltip gets one from its label";

    look->set_position(4, 20);
    EXPECT_EQ(tool_text(4), L"볼륨 20%");
    kit::mouse_down(window.at(70, 65));
    ASSERT_TRUE(kit::wait_until([&] { return look->get_slider(4)->dragging; }));
    kit::move_mouse(window.at(97, 65));
    // The name is left out during the drag and comes back after it.
    EXPECT_TRUE(kit::wait_until([&] { return tool_text(4) == L"80%"; })) << "reported on release, followed while moved";
    kit::mouse_up();
    EXPECT_TRUE(kit::wait_until([&] { return tool_text(4) == L"볼륨 80%"; }));

    kit::mouse_down(window.at(70, 85));
    ASSERT_TRUE(kit::wait_until([&] { return look->get_slider(3)->dragging; }));
    kit::move_mouse(window.at(97, 85));
    EXPECT_TRUE(kit::wait_until([&] { return tool_text(3) == L"80"; }));
    kit::mouse_up();
    EXPECT_TRUE(kit::wait_until([&] { return tool_text(3) == L"볼륨"; }));

    kit::drag(window.at(155, 15), window.at(155, 100));
    // The drag ends below the track, so the position is the maximum of 60. The label then gets 0,
    // which reads as -30 dB.
    EXPECT_TRUE(kit::wait_until([&] { return tool_text(5) == L"-30 dB"; })) << "upright ones count from the bottom";
}

TEST_F(skin_controls, a_position_beyond_16_bits_reaches_the_receiver_once_on_release) {
    add_slider(3, 90'000, true);
    window.show();

    // 80 of the 90 pixels of travel make 80 / 90 of 90000, which is 80000.
    kit::drag(window.at(25, 65), window.at(105, 65));

    EXPECT_THAT(window.take(1), ElementsAre(scrolled(WM_HSCROLL, 3, 80'000)));
    look->set_position(3, 12);
    // The message holds only 16 bits of the position, so the receiver asks for the whole number
    // here. A position set by the program does not change what was last reported.
    EXPECT_EQ(look->get_reported_position(3), 80'000);
}

TEST_F(skin_controls, an_upright_slider_reports_even_when_the_capture_is_lost) {
    auto slider = make_skin_slider(4, L"", {150, 10, 160, 70}, sprite_at({150, 10, 160, 20}), 25);
    slider->report_on_release = true;
    look->add_control(region, std::move(slider));
    window.show();

    kit::mouse_down(window.at(155, 35));
    ASSERT_TRUE(kit::wait_until([&] { return look->get_slider(4)->dragging; }));
    // Ends the drag without a release of the button, and the position reached still has to be
    // reported.
    ReleaseCapture();

    // The thumb's centre runs from y = 15 to y = 65, so y = 35 is 20 / 50 of 25, which is 10. An
    // upright slider reports with WM_VSCROLL.
    EXPECT_THAT(window.take(1), ElementsAre(scrolled(WM_VSCROLL, 4, 10)));
    EXPECT_FALSE(look->get_slider(4)->dragging);
    kit::mouse_up();
}

TEST_F(skin_controls, positions_are_limited_and_empty_ranges_and_tracks_are_harmless) {
    add_button(1, {20, 20, 40, 40});
    add_slider(3, 100, true);
    // The thumb fills its whole track, so there are no pixels of travel to divide by.
    look->add_control(region, make_skin_slider(4, L"", {150, 20, 160, 30}, sprite_at({150, 20, 160, 30}), 100));
    look->set_position(3, 150);
    EXPECT_EQ(look->get_position(3), 100);
    // A control that is not a slider has no position and answers -1.
    EXPECT_EQ(look->get_position(1), -1);
    look->set_range(3, 0, 0);
    look->set_position(3, 0);
    // With the range 0 to 0 the call leaves the old value of 100 in place. The click below then
    // reports 0.
    EXPECT_EQ(look->get_position(3), 100);
    window.show();

    kit::click(window.at(70, 65));
    kit::click(window.at(155, 25));

    EXPECT_THAT(window.take(2), testing::IsSupersetOf({scrolled(WM_HSCROLL, 3, 0), scrolled(WM_HSCROLL, 4, 0)}));
}

TEST_F(skin_controls, list_items_are_one_radio_group_and_post_nothing) {
    auto list = std::make_unique<skin_list_control>();
    for (int i : {0, 1}) {
        auto item = std::make_unique<skin_list_item>();
        const skin_sprite sprite = sprite_at(rect_at(20 + 60 * i, 20, 50, 40));
        item->id = i;
        item->hit = item->draw = sprite.place;
        item->normal_src = sprite.normal;
        item->pressed_src = sprite.pressed;
        item->title = L"■■";
        item->checked_colour = RGB(255, 255, 0);
        // The list keeps plain pointers while the skin owns the items, so the pointer must be
        // taken before the item is moved away.
        list->items.push_back(item.get());
        look->add_control(region, std::move(item));
    }
    look->set_list_control(std::move(list));
    window.show();

    // Clicks and pixel checks use y = 22, near the upper edge of the items, to keep clear of the
    // title's letters.
    kit::click(window.at(60, 22));
    EXPECT_TRUE(turns(60, 22, pressed));
    kit::click(window.at(120, 22));
    EXPECT_TRUE(turns(120, 22, pressed));

    EXPECT_EQ(pixel(60, 22), normal);
    // The second item starts at x = 80, so yellow further left would mean that the first still has
    // its checked title.
    EXPECT_GE(bounds_of_colour(look->get_canvas(), RGB(255, 255, 0)).left, 80);
    EXPECT_THAT(window.messages, IsEmpty());
    look->set_list_visible(false);
    EXPECT_EQ(bounds_of(look->get_canvas(), [](COLORREF colour) { return colour != ground; }), RECT{});
}

} // namespace
