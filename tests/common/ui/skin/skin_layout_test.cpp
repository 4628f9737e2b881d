/*
 * Checks how a skin shapes its window and how its pieces, controls and grips follow a change of
 * size. The tests resize a skin directly through refresh_resize_skin or by dragging its grips,
 * then compare the window's region, the canvas, the pieces' layout or the recorded messages with
 * rectangles worked out by hand. Regions and pieces are added before create_skin or
 * create_resize_skin is called.
 */
#include "common/core/handles.h"
#include "common/ui/skin/skin.h"
#include "tests/common/ui/skin/recording_window.h"

namespace {

using testing::ElementsAre;

constexpr RECT design{0, 0, 90, 60};

// Copies the window's region and reads it as rectangles. GetRegionData is called twice: without a
// buffer it returns the size needed, then it fills a buffer of that size.
std::vector<RECT> outline_of(HWND window) {
    const unique_region outline(CreateRectRgn(0, 0, 0, 0));
    GetWindowRgn(window, outline.get());
    std::vector<BYTE> bytes(GetRegionData(outline.get(), 0, nullptr));
    auto* data = reinterpret_cast<RGNDATA*>(bytes.data());
    GetRegionData(outline.get(), bytes.size(), data);
    const auto* rects = reinterpret_cast<const RECT*>(data->Buffer);
    return {rects, rects + data->rdh.nCount};
}

// Nine pieces of 30 x 20, each of which is its own grip.
class resizable_skin : public testing::Test {
protected:
    resizable_skin() {
        look->subclass(window.hwnd);
        region = look->add_region({}, design, std::make_unique<dib>(90, 60, RGB(0, 90, 0)));
        for (int code = 0; code < 9; ++code) {
            // Codes run row by row: code 5 is column 2 of row 1, the cell {60, 20, 90, 40}.
            const RECT cell = rect_at(30 * (code % 3), 20 * (code / 3), 30, 20);
            pieces[code] = {.code = static_cast<piece_code>(code), .source = cell, .grip = cell};
            look->add_resize_region(&pieces[code]);
        }
        look->create_resize_skin(colour_key, design);
    }

    // Members are destroyed from last to first, so the skin goes before the pieces it was given
    // pointers to and before the window it subclassed.
    recording_window window;
    _resize_region pieces[9];
    std::unique_ptr<skin> look = std::make_unique<skin>(true);
    _region* region;
};

TEST(skin_shape, is_the_picture_without_its_key) {
    recording_window window;
    auto picture = std::make_unique<dib>(10, 2, RGB(255, 0, 254));
    dib::fill_solid_rect(picture->get_memdc(), {0, 0, 2, 1}, colour_key);
    dib::fill_solid_rect(picture->get_memdc(), {5, 0, 10, 1}, colour_key);
    skin look(false);
    look.subclass(window.hwnd);
    look.add_region({}, {0, 0, 10, 2}, std::move(picture));
    look.add_region({7, 2}, {0, 0, 2, 1}, std::make_unique<dib>(5, 5));

    look.create_skin(colour_key, {0, 0, 10, 4});

    // Row 0 keeps only columns 2 to 5, between the keyed stretches; row 1 is whole; the second
    // region adds 2 x 1 pixels at (7, 2). Nothing covers row 3, yet the client area stays 4 high.
    EXPECT_THAT(outline_of(window.hwnd), ElementsAre(RECT{2, 0, 5, 1}, RECT{0, 1, 10, 2}, RECT{7, 2, 9, 3}));
    EXPECT_EQ(client_rect_of(window.hwnd), (RECT{0, 0, 10, 4}));
    EXPECT_EQ(window_style(window.hwnd) & (WS_CAPTION | WS_THICKFRAME | WS_MAXIMIZEBOX), 0u);
}

TEST(skin_layout, pieces_around_an_insert_share_the_growth) {
    // The bottom row alone has no top piece to count, and must not divide by that.
    const struct {
        piece_code stretching, insert;
        RECT expected[3];
    } rows[] = {
        {piece_top, piece_top_insert, {{0, 0, 35, 60}, {35, 0, 65, 60}, {65, 0, 101, 60}}},
        {piece_bottom, piece_bottom_insert, {{0, 0, 41, 60}, {41, 0, 71, 60}, {71, 0, 101, 60}}},
    };
    for (const auto& row : rows) {
        _resize_region pieces[] = {
            {row.stretching, {0, 0, 30, 60}}, {row.insert, {30, 0, 60, 60}}, {row.stretching, {60, 0, 90, 60}}};
        skin look(true);
        look.add_region({}, design, std::make_unique<dib>(90, 60));
        for (auto& piece : pieces)
            look.add_resize_region(&piece);
        look.create_resize_skin(colour_key, design);

        // The growth is 101 - 90 = 11. At the top the first piece takes 5 and the last the other
        // 6; at the bottom the first takes all 11. The height asked for, 10, is below the design's
        // 60, so 60 stays.
        look.refresh_resize_skin({0, 0, 101, 10}, false);

        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(pieces[i].layout, row.expected[i]);
        EXPECT_EQ(bounds_of_colour(look.get_canvas(), colour_key), RECT{});
    }
}

TEST_F(resizable_skin, a_corner_carries_its_slider_with_the_thumb_where_it_was) {
    look->add_control(region, make_skin_slider(1, L"", {62, 45, 88, 51}, {{62, 45, 68, 51}, {0, 0, 6, 6}}, 20));
    look->set_position(1, 10);

    look->refresh_resize_skin({0, 0, 300, 300}, false);
    // The result must follow from the design, not from the larger layout before: 190 x 110 adds
    // 100 and 50, so {62, 45} moves to {162, 95}. The thumb, 10 along its travel of 26 - 6 = 20,
    // lands at 172.
    look->refresh_resize_skin({0, 0, 190, 110}, false);

    EXPECT_EQ(look->get_control(1)->hit, (RECT{162, 95, 188, 101}));
    EXPECT_EQ(look->get_control(1)->draw, (RECT{172, 95, 178, 101}));
}

TEST_F(resizable_skin, grips_move_their_own_edges_and_stop_at_the_design_size) {
    recording_window owner;
    look->owner = owner.hwnd;
    // The left grip goes 50 pixels beyond the window's place, which must lie on the screen.
    SetWindowPos(window.hwnd, nullptr, 200, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    window.show();
    const RECT start = screen_rect_of(window.hwnd);
    // The points are relative to the window as it stands before each drag, the frames to its first
    // place. A dragged edge goes to the pointer, but the third drag's top stops at 150 - 60 = 90
    // and the fourth's right edge at -50 + 90 = 40.
    const struct {
        POINT from, to;
        RECT frame;
    } drags[] = {
        {{85, 55}, {200, 150}, {0, 0, 200, 150}},
        {{5, 70}, {-50, 0}, {-50, 0, 200, 150}},
        {{100, 5}, {300, 140}, {-50, 90, 200, 150}},
        {{245, 30}, {10, 30}, {-50, 90, 40, 150}},
    };
    // Taken by value, because frame is shifted to screen coordinates below.
    for (auto [from, to, frame] : drags) {
        kit::drag(window.at(from.x, from.y), window.at(to.x, to.y));

        const received report{msg_skin_resized, width_of(frame), height_of(frame)};
        EXPECT_THAT(window.take(1), ElementsAre(report));
        EXPECT_THAT(owner.take(1), ElementsAre(report));
        EXPECT_THAT(outline_of(window.hwnd), ElementsAre(rect_at(0, 0, width_of(frame), height_of(frame))));
        OffsetRect(&frame, start.left, start.top);
        kit::pump_for(100);
        EXPECT_EQ(screen_rect_of(window.hwnd), frame);
    }
}

TEST_F(resizable_skin, may_be_destroyed_by_its_own_report) {
    // The report is sent from within the skin's own handling of the drag, so the skin must not
    // touch its members once it has been sent.
    window.after_message = [&] { look.reset(); };
    window.show();

    kit::drag(window.at(85, 55), window.at(200, 150));

    EXPECT_EQ(window.take(1).size(), 1u);
    EXPECT_FALSE(GetPropW(window.hwnd, L"SKIN_OBJECT"));
}

} // namespace
