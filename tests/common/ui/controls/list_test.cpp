/*
 * Tests the list with its drawn bars, its header and its sorting, and at the end the tree. Most
 * tests send pointer or key input, or messages, and wait until positions, texts or pixels show the
 * result. For sorting, fill and texts work as a pair: one writes each row's first index in two
 * places, and the other checks that both still agree wherever the row has gone. The tests of cost
 * put a plain window or list through the same work, so that their limits follow what Wine itself
 * needs.
 */
#include "common/ui/bitmap_scroll.h"
#include "common/ui/list_sort.h"
#include "tests/common/ui/controls/gallery.h"
#include "tests/common/ui/controls/server_requests.h"

using testing::ElementsAre;

class lists : public gallery_test {
protected:
    // Each row's item data is its first index, with the highest bit set.
    void fill(const std::vector<std::wstring>& texts) {
        // Emptied first, so that a test can fill the list several times.
        rows.delete_all_items();
        for (int row = 0; const std::wstring& text : texts) {
            rows.insert_item(row, text.c_str());
            rows.set_item_text(row, 1, std::to_wstring(row).c_str());
            // The second column and the item data now hold the same index. The mark needs the full
            // width of an LPARAM, so a sort that passed the data through a narrower type would
            // lose it.
            rows.set_item_data(row, mark | row);
            ++row;
        }
    }

    std::vector<std::wstring> texts() {
        std::vector<std::wstring> found;
        for (int row = 0; row < rows.get_item_count(); ++row) {
            found.push_back(rows.get_item_text(row, 0));
            // After b, C, a has been sorted, the first row reads a with 2 beside it, and its data
            // must be the mark with 2.
            EXPECT_EQ(rows.get_item_data(row), mark | std::stoi(rows.get_item_text(row, 1)));
        }
        return found;
    }

    static constexpr LPARAM mark = std::numeric_limits<LPARAM>::min();
    // The base fixture has opened the window by the time this is initialised, so the list is
    // already attached.
    list_ctrl& rows = window.list(IDC_LIST);
};

TEST_F(lists, and_their_bars_follow_each_other) {
    window.add_rows(300);
    // The range ends at the last possible top row: with 20 rows to a page, 300 rows give 280.
    ASSERT_TRUE(kit::wait_until([&] { return rows.v_scroll->get_range_max() == 300 - rows.get_count_per_page(); }));
    // If the list's own bars were showing, they would make the client area smaller than the
    // window.
    EXPECT_EQ(width_of(client_rect_of(rows.hwnd)), width_of(screen_rect_of(rows.hwnd)));
    EXPECT_EQ(height_of(client_rect_of(rows.hwnd)), height_of(screen_rect_of(rows.hwnd)));

    // The click gives the list the focus, which the End key further down needs.
    kit::click(kit::centre_of(rows.hwnd));
    kit::turn_wheel(kit::centre_of(rows.hwnd), -2);
    // Two notches of three rows each bring row 6 to the top, and the drawn bar has to follow.
    ASSERT_TRUE(kit::wait_until([&] { return rows.get_top_index() == 6 && rows.v_scroll->get_pos() == 6; }));

    kit::press_key("End");
    ASSERT_TRUE(kit::wait_until([&] { return rows.v_scroll->get_pos() == rows.v_scroll->get_range_max(); }));
    EXPECT_THAT(window.list_keys, ElementsAre(VK_END));

    // The drag ends 30 pixels above the bar. The position must stop at 0, and the release must be
    // noticed although the pointer is outside.
    kit::drag(kit::centre_of(rows.v_scroll->hwnd), kit::point_in(rows.v_scroll->hwnd, 4, -30));
    ASSERT_TRUE(kit::wait_until([&] { return rows.get_top_index() == 0 && !rows.v_scroll->is_lbutton_down(); }));

    kit::drag(kit::centre_of(rows.h_scroll->hwnd), kit::point_in(rows.h_scroll->hwnd, 400, 4));
    // The columns are 420 wide together, so in a client area of 300 the list can scroll by 120 and
    // no further, however far the pointer went.
    const int hidden_width = 420 - client_rect_of(rows.hwnd).right;
    EXPECT_TRUE(kit::wait_until([&] { return GetScrollPos(rows.hwnd, SB_HORZ) == hidden_width; }));
    look_of(window.hwnd, L"list_scrolled");

    rows.delete_all_items();
    EXPECT_TRUE(kit::wait_until([&] { return rows.v_scroll->get_range_max() == 0; }));
}

TEST_F(lists, scroll_to_rows_beyond_16_bits) {
    // Gives the id up, so that the new list below is the one found under IDC_LIST.
    SetWindowLongPtrW(rows.hwnd, GWL_ID, IDC_SPARE);
    const RECT place = child_rect_of(rows.hwnd);
    ShowWindow(rows.hwnd, SW_HIDE);
    // With LVS_OWNERDATA the list stores no rows, which makes 100,000 of them cheap.
    CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDATA, place.left, place.top,
                    width_of(place), height_of(place), window.hwnd, reinterpret_cast<HMENU>(IDC_LIST), nullptr,
                    nullptr);
    rows.deinit();
    list_ctrl& many = window.attach_list(IDC_LIST, IDC_V_SCROLL);
    many.insert_column(0, L"제목", LVCFMT_LEFT, 100);
    ListView_SetItemCount(many.hwnd, 100'000);
    ASSERT_TRUE(kit::wait_until([&] { return many.v_scroll->get_range_max() > 0; }));

    // Goes well past the lower end, so that the thumb stops at the end of its range.
    kit::drag(kit::centre_of(many.v_scroll->hwnd), kit::point_in(many.v_scroll->hwnd, 4, 300));

    // WM_VSCROLL carries its position in 16 bits, where 100,000 would come out as 34,464. The list
    // must get the full position another way.
    EXPECT_TRUE(kit::wait_until([&] { return many.get_top_index() == 100'000 - many.get_count_per_page(); }));
}

TEST_F(lists, paint_the_clicked_row_green_across_all_columns) {
    constexpr COLORREF green = RGB(132, 255, 0);
    ListView_SetExtendedListViewStyleEx(rows.hwnd, LVS_EX_CHECKBOXES, LVS_EX_CHECKBOXES);
    window.add_rows(3);
    ListView_SetCheckState(rows.hwnd, 0, true);
    RECT row{};
    ListView_GetItemRect(rows.hwnd, 1, &row, LVIR_BOUNDS);

    // 180 lies in the second column, which runs from 160 to 220, so a click outside the first
    // column has to select the row too.
    kit::click(kit::point_in(rows.hwnd, 180, row.top + 4));
    ASSERT_TRUE(kit::wait_until([&] { return rows.get_selected_items() == std::vector{1}; }));

    const kit::picture shown = look_of(rows.hwnd, L"list_selection");
    // The samples lie beside the check box, on either side of the border at 160 and at the far
    // edge. Green at the row's first line and white just above it show that the band starts
    // exactly with the row.
    for (const int x : {3, 150, 165, shown.width - 1}) {
        EXPECT_EQ(shown.at(x, row.top), green) << x;
        EXPECT_EQ(shown.at(x, row.top - 1), white_color) << x;
    }
}

TEST_F(lists, sort_up_and_then_down_on_header_clicks) {
    fill({L"b", L"C", L"a"});
    rows.sort_on_header_click = true;
    EXPECT_EQ(client_rect_of(rows.header.hwnd).bottom, 16);

    kit::click(kit::point_in(rows.header.hwnd, 20, 8));
    ASSERT_TRUE(kit::wait_until([&] { return rows.get_item_text(0, 0) == L"a"; }));
    // Case is ignored here: by code unit, C would come before a.
    EXPECT_THAT(texts(), ElementsAre(L"a", L"b", L"C"));

    // The same column, but 100 pixels away from the first click, so that the two are not taken for
    // a double click.
    kit::click(kit::point_in(rows.header.hwnd, 120, 8));
    ASSERT_TRUE(kit::wait_until([&] { return rows.get_item_text(0, 0) == L"C"; }));
    EXPECT_THAT(texts(), ElementsAre(L"C", L"b", L"a"));
}

TEST_F(lists, sort_by_number_or_by_code_unit_with_each_rows_data) {
    // Text after the digits is ignored and text without a number counts as 0, hence its place
    // between -2000000000 and 9. The two extremes lie 4,000,000,000 apart, more than a 32-bit int
    // holds, so comparing by subtraction would put them in the wrong order.
    fill({L"10곡", L"-2000000000", L"없음", L"2000000000", L"9"});
    list_sort(&rows, 0).sort(true, list_sort::sort_integer);
    EXPECT_THAT(texts(), ElementsAre(L"-2000000000", L"없음", L"9", L"10곡", L"2000000000"));

    // As whole numbers, 1.25 and 1.5 would be equal. Only the fractions decide their order.
    fill({L"1.25", L"1.5", L"-3"});
    list_sort(&rows, 0).sort(false, list_sort::sort_float);
    EXPECT_THAT(texts(), ElementsAre(L"1.5", L"1.25", L"-3"));

    const std::wstring long_text(3000, L'b');
    fill({L"z", long_text, L"a", L"C"});
    rows.select_only(1);
    // The last argument keeps the rows before index 1 in place, so z stays on top. The others
    // follow by code unit, with C before a, and the selection moves with its row from 1 to 3.
    EXPECT_EQ(rows.sort_text_items(0, true, 1), 1);
    EXPECT_THAT(texts(), ElementsAre(L"z", L"C", L"a", long_text));
    EXPECT_THAT(rows.get_selected_items(), ElementsAre(3));
    // The gallery's columns are 0 to 2, so a sort by column 3 must report failure.
    EXPECT_EQ(rows.sort_text_items(3, true), 0);
}

// The list shows bars of its own whenever its rows change; one that is drawn with the owner's bars keeps them hidden
// without laying out its frame and header again each time.
TEST_F(lists, take_rows_and_scrolls_without_laying_out_their_frame_more_often_than_a_bare_list) {
    const RECT place = child_rect_of(rows.hwnd);
    const HWND bare = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT, place.left, place.top,
                                      width_of(place), height_of(place), window.hwnd, nullptr, nullptr, nullptr);
    ShowWindow(rows.hwnd, SW_HIDE);
    // The bare list gets the same columns, because their widths decide whether it needs a
    // horizontal bar.
    for (int column = 0; column < rows.get_column_count(); ++column) {
        LVCOLUMNW heading{.mask = LVCF_WIDTH | LVCF_TEXT,
                          .cx = rows.get_column_width(column),
                          .pszText = const_cast<wchar_t*>(L"열")};
        ListView_InsertColumn(bare, column, &heading);
    }
    struct layouts {
        int frames, headers;
    };
    const auto fill_and_scroll = [&](HWND list) {
        const sent_messages sent;
        for (int row = 0; row < 200; ++row) {
            LVITEMW item{.mask = LVIF_TEXT, .iItem = row, .pszText = const_cast<wchar_t*>(L"노래")};
            ListView_InsertItem(list, &item);
            // Updates after each row. Otherwise many insertions could share a single layout, and
            // the cost per row would stay hidden.
            UpdateWindow(list);
        }
        for (int row = 0; row < 200; row += 4) {
            ListView_EnsureVisible(list, row, FALSE);
            UpdateWindow(list);
        }
        return layouts{sent.of(list, WM_NCCALCSIZE), sent.of(ListView_GetHeader(list), WM_WINDOWPOSCHANGED)};
    };

    const layouts bare_layouts = fill_and_scroll(bare);
    ShowWindow(bare, SW_HIDE);
    ShowWindow(rows.hwnd, SW_SHOW);
    const layouts skinned = fill_and_scroll(rows.hwnd);

    EXPECT_EQ(rows.get_item_count(), 200);
    // The counts alone are not enough: the list's own bars must also be gone from its style and
    // take no room from its rows.
    EXPECT_EQ(window_style(rows.hwnd) & (WS_HSCROLL | WS_VSCROLL), 0u);
    EXPECT_EQ(width_of(client_rect_of(rows.hwnd)), width_of(screen_rect_of(rows.hwnd)));
    // Two more than the bare list are allowed for the whole run. One more for each of the 200 rows
    // would be far over.
    EXPECT_LE(skinned.frames, bare_layouts.frames + 2) << bare_layouts.frames << " frames laid out by a bare list";
    EXPECT_LE(skinned.headers, bare_layouts.headers + 2) << bare_layouts.headers << " headers placed by a bare list";
}

// Each step of a drag of a bar reaches the dialog, which finds the list that the bar belongs to among its own controls.
TEST_F(lists, follow_their_bars_without_the_dialog_asking_wines_server_about_its_children) {
    constexpr int steps = 2000;
    const server_requests server;
    const HWND bare =
        CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 10, 10, window.hwnd, nullptr, nullptr, nullptr);
    const auto requests_for_steps = [&](HWND target, UINT message, HWND bar) {
        const long long before = server.count();
        for (int step = 0; step < steps; ++step)
            SendMessageW(target, message, MAKEWPARAM(SB_THUMBTRACK, 0), reinterpret_cast<LPARAM>(bar));
        return server.count() - before;
    };

    // WM_APP means nothing to a static, so this measures what sending the messages costs by
    // itself.
    const long long bare_requests = requests_for_steps(bare, WM_APP, nullptr);
    const long long own_bar_requests = requests_for_steps(window.hwnd, WM_VSCROLL, rows.v_scroll->hwnd);
    // The slider is no bar of a list. The dialog has to find that out without asking the server
    // either.
    const long long other_bar_requests = requests_for_steps(window.hwnd, WM_HSCROLL, window.item(IDC_SLIDER));

    // The margin is 2000 / 10 = 200 requests, so even one question in each step would fail.
    EXPECT_LT(own_bar_requests, bare_requests + steps / 10) << bare_requests << " for a bare window";
    EXPECT_LT(other_bar_requests, bare_requests + steps / 10) << bare_requests << " for a bare window";

    // And the list still follows.
    window.add_rows(100);
    UpdateWindow(rows.hwnd);
    // The bar is set first, and then the dialog is told of it with the same 20, as in a drag. The
    // list must come to the position where its bar stands.
    rows.v_scroll->set_pos(20);
    SendMessageW(window.hwnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 20), reinterpret_cast<LPARAM>(rows.v_scroll->hwnd));
    EXPECT_EQ(rows.get_top_index(), 20);
}

TEST_F(lists, skin_their_header_again_when_it_comes_back) {
    // The second argument holds the styles to remove and the third those to add. Taking the header
    // away must release it, and bringing it back must skin it again without a new attach.
    change_style(rows.hwnd, 0, LVS_NOCOLUMNHEADER);
    EXPECT_FALSE(rows.header.subclassed);
    change_style(rows.hwnd, LVS_NOCOLUMNHEADER, 0);
    EXPECT_TRUE(rows.header.subclassed);
}

TEST_F(gallery_test, a_tree_is_opened_and_chosen_from_with_the_mouse) {
    tree_ctrl& tree = window.tree;
    const std::wstring long_text(255, L'가');
    const HTREEITEM root = tree.insert_item(L"플러그인");
    const HTREEITEM child = tree.insert_item(long_text.c_str(), root);
    tree.set_item_data(child, reinterpret_cast<LPARAM>(&window));
    // Gives a point just inside the item's text, or (0, 0) if the item has no place on screen. The
    // child has none until its root is open, so it is asked for only after the wait.
    const auto place_of = [&](HTREEITEM item) {
        RECT rect{};
        return tree.get_item_rect(item, &rect, true) ? kit::point_in(tree.hwnd, rect.left + 8, rect.top + 6) : POINT{};
    };

    kit::double_click(place_of(root));
    ASSERT_TRUE(kit::wait_until([&] { return tree.get_item_state(root, TVIS_EXPANDED) & TVIS_EXPANDED; }));
    kit::click(place_of(child));
    ASSERT_TRUE(kit::wait_until([&] { return tree.get_selected_item() == child; }));

    std::wstring text;
    EXPECT_TRUE(tree.get_item_text(child, text));
    EXPECT_EQ(text, long_text);
    EXPECT_EQ(tree.get_item_data(child), reinterpret_cast<LPARAM>(&window));
    // Before a state has been set the answer is -1, which callers can tell apart from an unchecked
    // box.
    EXPECT_EQ(tree.get_check_state(child), -1);
    tree.set_check_state(child, true);
    EXPECT_EQ(tree.get_check_state(child), 1);
}
