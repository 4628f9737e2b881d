// At a larger screen text the check boxes of a list grow with its rows: the rows' text keeps clear of them.
#include "tests/common/ui/controls/gallery.h"
#include "tests/kit/process.h"
#include "tests/kit/screen_text.h"

namespace {

bool is_text(COLORREF colour) {
    return GetRValue(colour) < 90 && GetGValue(colour) < 90 && GetBValue(colour) < 90;
}

// Across the middle of a row: the columns between the right edge of its check box, drawn in one grey, and the first
// dark column of its text.
int gap_after_check_box(const kit::picture& shown, const RECT& row) {
    const COLORREF blank = shown.at(row.right - 2, row.top + 1);
    const int middle = (row.top + row.bottom) / 2;
    const auto column_has = [&](int x, auto&& test) {
        for (int y = middle - 3; y <= middle + 3; ++y)
            if (test(shown.at(x, y)))
                return true;
        return false;
    };
    int box_left = 0;
    while (box_left < shown.width && !column_has(box_left, [&](COLORREF c) { return c != blank; }))
        ++box_left;
    const COLORREF border = shown.at(box_left, middle);
    int text = box_left + 1;
    while (text < shown.width && !column_has(text, is_text))
        ++text;
    int box_right = text - 1;
    while (box_right > box_left && !column_has(box_right, [&](COLORREF c) { return c == border; }))
        --box_right;
    return text - box_right - 1;
}

} // namespace

CHILD_SCRIPT(check_boxes_keep_clear_of_their_text) {
    kit::loaded_libraries libraries;
    gallery window;
    window.open(nullptr);
    kit::activate(window.hwnd);
    const HWND rows = GetDlgItem(window.hwnd, IDC_LIST);
    ListView_SetExtendedListViewStyleEx(rows, LVS_EX_CHECKBOXES, LVS_EX_CHECKBOXES);
    window.add_rows(2);
    RECT row{.left = LVIR_BOUNDS};
    SendMessageW(rows, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
    const kit::picture list = look_of(rows, L"list_check_boxes_large_text");
    EXPECT_GE(gap_after_check_box(list, row), 3);
}

TEST(larger_text, keeps_the_check_boxes_of_a_list_clear_of_its_text) {
    const kit::screen_setting screen(144);
    EXPECT_EQ(kit::start_child(L"check_boxes_keep_clear_of_their_text").wait(), 0u);
}
