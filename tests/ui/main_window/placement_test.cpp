#include "common/ui/window.h"
#include "common/ui/window_place.h"
#include "ui/main_window/docking.h"

#include <gtest/gtest.h>

namespace {

using corner = std::pair<LONG, LONG>;

corner pair_of(POINT point) {
    return {point.x, point.y};
}

} // namespace

TEST(docking, a_window_snaps_within_ten_pixels_of_an_edge_that_it_faces) {
    constexpr RECT main{500, 500, 800, 700};
    const struct {
        corner proposed, expected;
        bool docked;
    } cases[] = {
        {{520, 390}, {520, 400}, true},  {{520, 389}, {520, 389}, false}, {{520, 710}, {520, 700}, true},
        {{520, 711}, {520, 711}, false}, {{790, 550}, {800, 550}, true},  {{811, 550}, {811, 550}, false},
        {{395, 550}, {400, 550}, true},  {{900, 705}, {900, 705}, false}, {{795, 705}, {800, 700}, true},
    };
    for (auto [proposed, expected, docked] : cases) {
        const POINT snapped = snapped_corner(rect_at(proposed.first, proposed.second, 100, 100), main);
        EXPECT_EQ(pair_of(snapped), expected);
        EXPECT_EQ(is_docked(rect_at(snapped.x, snapped.y, 100, 100), main), docked) << snapped.x << "," << snapped.y;
    }
}

TEST(work_area, a_window_with_less_than_ten_pixels_inside_goes_to_the_nearest_edge) {
    const std::pair<corner, corner> cases[] = {
        {{-90, -40}, {-90, -40}}, {{-91, 5}, {0, 5}},       {{5, -41}, {5, 0}},
        {{990, 790}, {990, 790}}, {{991, 791}, {900, 750}},
    };
    for (auto [from, to] : cases)
        EXPECT_EQ(pair_of(reachable_corner(rect_at(from.first, from.second, 100, 50), {0, 0, 1000, 800})), to);
}
