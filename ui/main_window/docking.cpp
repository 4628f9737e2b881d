/*
 * Compares the edges of a window with the facing edges of the main window, to snap it when near
 * and to tell whether it is docked.
 */
#include "ui/main_window/docking.h"

#include <cstdlib>

namespace {

constexpr int snap_distance = 10;

bool is_near(LONG a, LONG b) {
    return std::abs(a - b) <= snap_distance;
}

bool share_columns(const RECT& a, const RECT& b) {
    // Touching edges count as shared, which lets windows meet at a corner.
    return a.left <= b.right && a.right >= b.left;
}

bool share_rows(const RECT& a, const RECT& b) {
    return a.top <= b.bottom && a.bottom >= b.top;
}

} // namespace

POINT snapped_corner(const RECT& proposed, const RECT& main) {
    RECT place = proposed;
    if (share_columns(place, main)) {
        if (is_near(place.bottom, main.top))
            OffsetRect(&place, 0, main.top - place.bottom);
        else if (is_near(place.top, main.bottom))
            OffsetRect(&place, 0, main.bottom - place.top);
    }
    // Uses the place as already moved above. With main's right at 500 and bottom at 400, a
    // proposed corner of (495, 407) first rises to 400, only then shares rows, and ends at (500,
    // 400).
    if (share_rows(place, main)) {
        if (is_near(place.left, main.right))
            OffsetRect(&place, main.right - place.left, 0);
        else if (is_near(place.right, main.left))
            OffsetRect(&place, main.left - place.right, 0);
    }
    return {place.left, place.top};
}

bool is_docked(const RECT& window, const RECT& main) {
    return (share_columns(window, main) && (window.bottom == main.top || window.top == main.bottom)) ||
           (share_rows(window, main) && (window.left == main.right || window.right == main.left));
}
