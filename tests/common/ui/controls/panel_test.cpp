/*
 * Drags a splitter and an image panel with the mouse and checks where the spare control of a blank
 * dialog ends up. Each reports its drop to the dialog by a message, which the tests await before
 * they read the position through corner.
 */
#include "common/ui/control_art.h"
#include "common/ui/drag_static.h"
#include "common/ui/splitter.h"
#include "tests/common/ui/controls/gallery.h"

class panels : public desk_test {
protected:
    // Members are constructed before this body runs, so window exists although it is declared
    // further down.
    panels() { kit::activate(window.hwnd); }

    POINT corner() const {
        const RECT place = child_rect_of(window.spare());
        return {place.left, place.top};
    }

    blank_dialog window;
};

TEST_F(panels, a_splitter_moves_on_release_and_only_within_its_range) {
    const resource_scope resources(core::get_common_instance());
    splitter bar;
    place_window(window.spare(), rect_at(100, 10, 4, 4));
    bar.init(window.spare(), true, bitmap_splitter, {50, 10, 200, 150});
    EXPECT_EQ(client_rect_of(bar.hwnd).bottom, 140);

    kit::drag(kit::point_in(bar.hwnd, 1, 50), kit::point_in(window.hwnd, 150, 60));
    kit::pump_for(200);
    EXPECT_EQ(corner().x, 100) << "a splitter starts disabled";

    bar.set_enable(true);
    kit::drag(kit::point_in(bar.hwnd, 1, 50), kit::point_in(window.hwnd, 280, 100));
    ASSERT_TRUE(window.heard.wait_for(msg_splitter_moved));
    EXPECT_EQ(window.heard.of(msg_splitter_moved).front().wparam, IDC_SPARE);
    // The drop at 280 lies beyond the range, which ends at 200; the right edge is exclusive, so
    // 199 is the last place.
    EXPECT_EQ(corner().x, 199);
    EXPECT_EQ(corner().y, 10);
    look_of(window.hwnd, L"splitter");
}

TEST_F(panels, an_image_panel_lands_where_it_is_dropped_but_inside_its_bounds) {
    constexpr COLORREF paint = RGB(10, 120, 200);
    dib picture(40, 30, paint);
    dib::fill_solid_rect(picture.get_memdc(), {0, 0, 10, 10}, colour_key);
    drag_static panel;
    place_window(window.spare(), rect_at(20, 20, 4, 4));
    panel.set_bitmap(window.spare(), &picture, {10, 10, 200, 150}, L"끌어서 옮기기");
    panel.init(window.spare());

    kit::drag(kit::point_in(panel.hwnd, 20, 15), kit::point_in(window.hwnd, 120, 75));
    ASSERT_TRUE(window.heard.wait_for(msg_panel_dropped));
    // The panel was held at (20, 15) and dropped at (120, 75), so its corner lands at (100, 60).
    EXPECT_EQ(corner().x, 100);
    EXPECT_EQ(corner().y, 60);

    kit::drag(kit::point_in(panel.hwnd, 20, 15), kit::point_in(window.hwnd, 260, 2));
    ASSERT_TRUE(window.heard.wait_for(msg_panel_dropped, 2));
    // Unbounded, the corner would be at (240, -13). The panel is 40 wide, so 200 - 40 = 160 is the
    // furthest left edge, and 10 is the top.
    EXPECT_EQ(corner().x, 160);
    EXPECT_EQ(corner().y, 10);
    const kit::picture shown = look_of(window.hwnd, L"image_panel");
    EXPECT_EQ(shown.count_of(paint), 40u * 30 - 10 * 10);
    EXPECT_EQ(shown.count_of(colour_key), 0u);
}
