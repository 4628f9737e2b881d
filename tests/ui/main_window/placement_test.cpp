/*
 * Checks the arithmetic that places windows and the text form of stored places, without opening a
 * window. Each test runs a table of inputs and expected results through one or two functions. The
 * cases share no state and need no order.
 */
#include "common/ui/window.h"
#include "common/ui/window_place.h"
#include "ui/main_window/docking.h"

#include <gtest/gtest.h>

namespace {

using corner = std::pair<LONG, LONG>;

// POINT has no comparison of its own, while a pair can be compared and printed by the test
// library.
corner pair_of(POINT point) {
    return {point.x, point.y};
}

} // namespace

TEST(docking, a_window_snaps_within_ten_pixels_of_an_edge_that_it_faces) {
    constexpr RECT main{500, 500, 800, 700};
    // A window 100 high at y 390 ends at 490, ten above the main window's top, and snaps to 400;
    // at 389 the gap is eleven and it stays. At 900, 705 it is near the bottom edge but wholly to
    // the right of it, so it does not snap.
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
    // At x -90 a window 100 wide still shows ten pixels and stays; at -91 it shows nine and goes
    // to 0. Each axis is judged alone, so y stays 5.
    const std::pair<corner, corner> cases[] = {
        {{-90, -40}, {-90, -40}}, {{-91, 5}, {0, 5}},       {{5, -41}, {5, 0}},
        {{990, 790}, {990, 790}}, {{991, 791}, {900, 750}},
    };
    for (auto [from, to] : cases)
        EXPECT_EQ(pair_of(reachable_corner(rect_at(from.first, from.second, 100, 50), {0, 0, 1000, 800})), to);
}

TEST(window_place, a_stored_place_reads_its_numbers_within_the_screens_reach_and_only_where_they_are) {
    const std::pair<const wchar_t*, std::optional<window_place>> corners[] = {
        {L"120,80", window_place{120, 80}},
        {L"5,6,7", window_place{5, 6}},
        {L"99999,-99999", window_place{30000, -30000}},
        {L"120", std::nullopt},
        {L"a,80", std::nullopt},
        {L"", std::nullopt},
    };
    for (auto [text, place] : corners)
        EXPECT_EQ(corner_in_text(text), place) << text;

    // The number is the index of the first field to read. A missing or unreadable field counts as
    // 0, where corner_in_text refuses the whole text.
    const std::tuple<const wchar_t*, size_t, window_place> fields[] = {
        {L"on,10,20,347,200", 1, {10, 20, 347, 200}},
        {L"on,5", 1, {5, 0, 0, 0}},
        {L"off,main,cast,1,x,3,4,9", 3, {1, 0, 3, 4}},
    };
    for (auto [text, first, place] : fields)
        EXPECT_EQ(place_in_fields(text, first), place) << text;

    EXPECT_EQ(place_fields_text({1, -2, 3, 4}), L"1,-2,3,4");
    EXPECT_EQ(corner_text({1, -2, 3, 4}), L"1,-2");
}
