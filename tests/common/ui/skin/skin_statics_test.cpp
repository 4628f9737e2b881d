/*
 * Checks what progress bars, captions and framed texts draw, and how a list detail hides and shows
 * them. Each test adds statics to the skin of the base fixture, changes them through the skin by
 * id, and measures the canvas by the bounds of the pixels that differ from the ground.
 */
#include "tests/common/ui/skin/plain_skin.h"

#include <commctrl.h>

namespace {

class skin_statics : public plain_skin {
protected:
    static constexpr RECT place{20, 20, 120, 60};
    static constexpr COLORREF ink = RGB(255, 255, 0);

    // The type serves as the id too, so a test can add one static of each type and address it by
    // its type. The skin takes ownership; the reference returned is to the object it holds.
    skin_progress& add(skin_static_type type) {
        auto area = std::make_unique<skin_progress>();
        area->type = type;
        area->id = type;
        area->rect = place;
        area->bar_src = sprite_at({0, 0, 3, 3}).normal;
        area->empty_colour = colour_key;
        area->text_colour = ink;
        area->show_text = false;
        look->add_static(region, std::move(area));
        return dynamic_cast<skin_progress&>(*look->get_static(type));
    }

    // An empty rectangle means that nothing but ground is left on the canvas.
    RECT drawn() const {
        return bounds_of(look->get_canvas(), [](COLORREF colour) { return colour != ground; });
    }
};

TEST_F(skin_statics, a_progress_bar_fills_its_share) {
    const struct {
        skin_static_type type;
        int maximum, position, stored;
        RECT filled;
    } cases[] = {
        {static_horizontal_progress, 100, 150, 100, place},
        {static_horizontal_progress, 100, 29, 29, {20, 20, 49, 60}},
        {static_horizontal_progress, 100, -5, 0, {}},
        {static_vertical_progress, 200, 50, 50, {20, 50, 120, 60}},
        {static_vertical_progress, 0, 7, 0, {}},
    };
    add(static_horizontal_progress);
    add(static_vertical_progress);
    for (const auto& one : cases) {
        look->set_progress_range(one.type, 0, one.maximum);
        look->set_progress_position(one.type, one.position);

        EXPECT_EQ(look->get_progress_position(one.type), one.stored);
        EXPECT_EQ(drawn(), one.filled);
    }
}

TEST_F(skin_statics, a_progress_bar_shows_a_new_caption_with_its_next_position) {
    add(static_horizontal_progress).show_text = true;

    look->set_caption(static_horizontal_progress, L"버퍼링중");
    EXPECT_EQ(drawn(), RECT{});
    // Setting the caption alone draws nothing. Position 0 leaves the bar empty, so what is
    // measured now is the text, centred to within 2 pixels.
    look->set_progress_position(static_horizontal_progress, 0);

    EXPECT_GT(width_of(drawn()), 30);
    EXPECT_NEAR(drawn().left + drawn().right, place.left + place.right, 4);
}

TEST_F(skin_statics, a_caption_replaces_the_last_and_a_long_one_is_cut) {
    skin_text& area = add(static_line);
    area.text_align = align_right;
    area.has_tooltip = true;
    window.show();

    EXPECT_EQ(window.invalidated_by([&] { look->set_caption(area.id, std::wstring(5000, L'가').c_str()); }), place);
    EXPECT_EQ(wcslen(look->get_caption(area.id)), 999u);
    EXPECT_TRUE(drawn().left >= place.left && drawn().right <= place.right && width_of(drawn()) > 80);
    EXPECT_EQ(SendMessageW(look->get_tooltip(), TTM_GETTOOLCOUNT, 0, 0), 1);

    // The tooltip has a tool only while the text is cut. The short caption must also erase the
    // long one, or the drawn bounds would still start further left.
    look->set_caption(area.id, L"가");
    EXPECT_GT(drawn().left, place.right - 20);
    EXPECT_EQ(SendMessageW(look->get_tooltip(), TTM_GETTOOLCOUNT, 0, 0), 0);

    look->set_static_visible(area.id, false);
    EXPECT_EQ(drawn(), RECT{});
}

TEST_F(skin_statics, a_framed_text_keeps_its_margins) {
    skin_progress& box = add(static_framed_text);
    // A framed text reads these fields differently: position is the colour of its box, minimum the
    // left margin and maximum the top one. The text therefore starts just past 20 + 30 = 50 and 20
    // + 15 = 35.
    box.position = pressed;
    box.minimum = 30;
    box.maximum = 15;

    look->set_caption(box.id, L"■");

    EXPECT_EQ(bounds_of_colour(look->get_canvas(), pressed), place);
    const RECT text = bounds_of_colour(look->get_canvas(), ink);
    EXPECT_TRUE(text.left > 50 && text.left < 56 && text.top > 35 && text.top < 42) << testing::PrintToString(text);
}

TEST_F(skin_statics, a_detail_hides_and_shows_its_statics_and_controls_together) {
    add_button(1, {150, 70, 170, 90});
    skin_progress& bar = add(static_horizontal_progress);
    look->set_progress_position(bar.id, 50);
    // The detail gets plain pointers to a static and a control that the skin already holds. Shown
    // again, the two span from the bar's corner (20, 20) to the button's (170, 90).
    look->set_list_detail(std::make_unique<skin_list_detail>(skin_list_detail{true, {&bar}, {look->get_control(1)}}));

    look->set_list_detail_visible(false);
    EXPECT_EQ(drawn(), RECT{});
    look->set_list_detail_visible(true);
    EXPECT_EQ(drawn(), (RECT{20, 20, 170, 90}));
}

} // namespace
