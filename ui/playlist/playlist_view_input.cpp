// Selecting and reordering rows with the mouse and the keys.
#include <algorithm>
#include <numeric>

#include "common/ui/window.h"
#include "ui/playlist/playlist_view.h"

namespace {

constexpr UINT reorder_step_ms = 20;

} // namespace

// Messages that return 0 here never reach the list control, so its own handling of a left press
// does not compete with the gestures below.
LRESULT playlist_view::on_input(UINT message, WPARAM wparam, LPARAM lparam) {
    catch_up();
    switch (message) {
    case WM_KEYDOWN:
        if (GetKeyState(VK_SHIFT) < 0 && extend_selection_by_key(wparam))
            return 0;
        break;
    case WM_LBUTTONDOWN:
        on_left_button_down(point_of(lparam), wparam);
        return 0;
    case WM_MOUSEMOVE:
        on_mouse_move(point_of(lparam), wparam);
        break;
    case WM_LBUTTONUP:
        on_left_button_up(point_of(lparam));
        break;
    case WM_RBUTTONDOWN:
        if (!on_right_button_down(point_of(lparam)))
            return 0;
        break;
    }
    const LRESULT result = list_ctrl::window_proc(message, wparam, lparam);
    // The control has already moved its focus, so the anchor takes the row really reached;
    // row_after_key only tests the key here.
    if (message == WM_KEYDOWN && row_after_key(wparam)) {
        anchor_row_ = get_next_item(-1, LVNI_FOCUSED);
        // The control's idea of a row leaves out the margin, which is coloured here too.
        invalidate();
    }
    sync_scroll_slider();
    return result;
}

// In either order. Other rows stay as they are.
void playlist_view::select_range(int from, int to) {
    std::vector<int> rows(std::abs(to - from) + 1);
    std::iota(rows.begin(), rows.end(), std::min(from, to));
    mark_rows(rows);
    focus_row(to);
}

void playlist_view::select_nothing_but(int from, int to) {
    clear_selection();
    select_range(from, to);
}

// Nothing for a key that does not move through the list.
std::optional<int> playlist_view::row_after_key(WPARAM key) {
    // The result may lie outside the list: with the anchor on row 2 and ten rows a page, Page Up
    // gives -8. extend_selection_by_key clamps it.
    switch (key) {
    case VK_DOWN:
        return anchor_row_ + 1;
    case VK_UP:
        return anchor_row_ - 1;
    case VK_NEXT:
        return anchor_row_ + get_count_per_page();
    case VK_PRIOR:
        return anchor_row_ - get_count_per_page();
    case VK_HOME:
        return 0;
    case VK_END:
        return row_count() - 1;
    default:
        return std::nullopt;
    }
}

bool playlist_view::extend_selection_by_key(WPARAM key) {
    if (selected_count() == 0)
        return false;
    if (anchor_row_ < 0)
        anchor_row_ = first_selected_row();
    const std::optional<int> wanted = row_after_key(key);
    if (!wanted)
        return false;
    const int row = std::clamp(*wanted, 0, row_count() - 1);
    // The anchor moves along with each key. From row 3, Shift+Down marks 3 to 4 and leaves the
    // anchor on 4; Shift+Up then marks 4 to 3, which deselects nothing.
    select_range(std::exchange(anchor_row_, row), row);
    scroll_into_view(row);
    return true;
}

void playlist_view::on_left_button_down(POINT point, WPARAM keys) {
    SetFocus(hwnd);
    const int row = row_at(point);
    if (row < 0)
        return;
    // Capture lets a drag go on past the window's edges, where row_dragged_to scrolls.
    SetCapture(hwnd);
    rows_moved_ = false;
    gesture_ = gesture::range;
    const bool was_selected = get_item_state(row, LVIS_SELECTED) != 0;
    if (keys & MK_CONTROL) {
        select(row, !was_selected);
    } else if (keys & MK_SHIFT) {
        extend_selection_to(row);
    } else if (was_selected) {
        // A plain press on a selected row keeps the whole selection, so that it can be dragged.
        // on_left_button_up narrows it to the row if nothing moved.
        gesture_ = gesture::reorder;
        SetTimer(hwnd, reorder_timer, reorder_step_ms, nullptr);
    } else {
        select_nothing_but(row, row);
    }
    // Set last, because extend_selection_to still needs the previous anchor.
    anchor_row_ = row;
}

// Fills the gap between the row and the nearest selected row, on the anchor's side where there is one on both.
void playlist_view::extend_selection_to(int row) {
    const std::vector<int> rows = selected_rows();
    // The first selected row after this one; selected_rows must be ascending for it. With 2 and 8
    // selected and row 5 clicked, an anchor on 2 fills 2 to 5, and an anchor on 8 fills 8 to 5.
    const auto below = std::ranges::upper_bound(rows, row);
    if (rows.empty())
        select_range(row, row);
    else if (below == rows.end() || (below != rows.begin() && row >= anchor_row_))
        select_range(*std::prev(below), row);
    else
        select_range(*below, row);
}

// Above or below the list, that is the next row out of sight, which is scrolled in. -1 beside the rows.
int playlist_view::row_dragged_to(POINT point) {
    const bool above = point.y < 0;
    if (!above && point.y < client_rect_of(hwnd).bottom)
        return row_at(point);
    // With row 10 on top and twenty rows a page, this is 9 or 30. The upper limit is applied last,
    // so an empty list gives -1.
    const int row = std::min(std::max(get_top_index() + (above ? -1 : get_count_per_page()), 0), row_count() - 1);
    scroll_into_view(row);
    return row;
}

void playlist_view::on_mouse_move(POINT point, WPARAM keys) {
    if (gesture_ != gesture::range || (keys & (MK_SHIFT | MK_CONTROL)) || anchor_row_ < 0)
        return;
    // select_range leaves the focus on the row dragged to, so nothing is redone until that row
    // changes. The anchor stays: from 4 to 7 and back to 5 leaves 4 to 5.
    if (const int row = row_dragged_to(point); row >= 0 && row != get_next_item(-1, LVNI_FOCUSED))
        select_nothing_but(anchor_row_, row);
}

void playlist_view::reorder_step() {
    POINT point;
    if (!GetCursorPos(&point) || !ScreenToClient(hwnd, &point) || anchor_row_ < 0)
        return;
    // With the anchor on 5 and the cursor on 8, the selection moves by 3 and the anchor becomes 8,
    // so the next step counts from there.
    if (const int row = row_dragged_to(point); row >= 0 && row != anchor_row_)
        move_selection(row - std::exchange(anchor_row_, row));
}

void playlist_view::on_left_button_up(POINT point) {
    if (gesture_ == gesture::reorder && !rows_moved_ && anchor_row_ >= 0 && row_at(point) == anchor_row_)
        select_nothing_but(anchor_row_, anchor_row_);
    end_gesture();
    release_capture_of(hwnd);
}

void playlist_view::end_gesture() {
    gesture_ = gesture::none;
    KillTimer(hwnd, reorder_timer);
}

// False outside every row.
bool playlist_view::on_right_button_down(POINT point) {
    const int row = row_at(point);
    if (row >= 0 && !get_item_state(row, LVIS_SELECTED)) {
        clear_selection();
        select(row, true);
    }
    return row >= 0;
}
