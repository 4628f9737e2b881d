/*
 * Drives the open options dialog through its tree, buttons, mouse and keys, and checks what the
 * user would see and what reaches the settings. Each test starts from an open_options, which holds
 * both the program and the dialog, and reaches its pages through show() or page(). Mouse and
 * keyboard input is handled later by the message loop, so its effects are waited for, while
 * press() and show() are followed by direct checks.
 */
#include "contracts/skin_sheets.h"
#include "session/resource.h"
#include "tests/kit/screenshot.h"
#include "tests/ui/options/options_support.h"

#include <commctrl.h>

using testing::Contains;
using testing::HasSubstr;

TEST(options_dialog, each_kind_of_page_gets_its_room_and_buttons) {
    const open_options options;
    EXPECT_TRUE(wait_for_size(options.dialog, 645, 449));
    EXPECT_FALSE(window_style(GetDlgItem(options.dialog, IDC_OPTIONS_TREE)) & WS_VSCROLL);
    const struct {
        const wchar_t* label;
        int height;
        bool buttons;
    } cases[] = {{L"스트림", 350, false}, {L"일반 설정", 325, true}, {L"플러그인", 325, false}};
    for (auto [label, height, buttons] : cases) {
        // Taken before the switch, since the old page's window must be gone after it. For the
        // first row this is the page that the dialog opened with.
        const HWND before = options.page();
        const RECT place = child_rect_of(options.show(label)), expected = rect_at(200, 60, 410, height);
        EXPECT_TRUE(EqualRect(&place, &expected)) << label;
        EXPECT_EQ(IsWindowVisible(GetDlgItem(options.dialog, IDC_OPTIONS_SAVE)) != 0, buttons) << label;
        EXPECT_FALSE(IsWindow(before)) << label;
    }
}

TEST(options_dialog, is_worked_by_mouse_and_keys_and_reopens_in_its_place) {
    const open_options options;
    const HWND general = options.page();
    kit::click(kit::point_in(GetDlgItem(general, IDC_AUTO_START), 6, 8));
    ASSERT_TRUE(kit::wait_until([&] { return is_ticked(general, IDC_AUTO_START); }));
    // So far the tick exists only in the control; Ctrl+S is what stores it.
    EXPECT_FALSE(app_section().read_bool(L"auto_start"));
    kit::press_key("ctrl+s");
    EXPECT_TRUE(kit::wait_until([] { return app_section().read_bool(L"auto_start"); }));
    kit::click(kit::centre_of(GetDlgItem(options.dialog, IDC_OPTIONS_RESET)));
    EXPECT_TRUE(kit::wait_until([] { return app_section().read(L"auto_start") == L"0"; }));

    // Choosing the command again while the dialog is open must keep the same page window rather
    // than build another.
    run(menu_command::options);
    EXPECT_EQ(options.page(), general);
    place_window(options.dialog, rect_at(120, 80, 645, 449));
    kit::press_key("Escape");
    ASSERT_TRUE(wait_until_closed(options.dialog));
    EXPECT_EQ(app_section().read(L"config"), L"120,80");

    const HWND again = open_dialog(menu_command::options, L"환경 설정");
    EXPECT_EQ(screen_rect_of(again).left, 120);
    EXPECT_EQ(screen_rect_of(again).top, 80);
    // The button's place is given for the width of the sheet's design, so it is shifted by as much
    // as the 645 pixel window is wider.
    click_on(again, options_sheet::close, {.left = 645 - options_sheet::design.right});
    EXPECT_TRUE(wait_until_closed(again));
}

TEST(options_dialog, the_chosen_label_stays_highlighted_while_its_page_has_the_keyboard) {
    const open_options options;
    const HWND tree = GetDlgItem(options.dialog, IDC_OPTIONS_TREE);
    kit::click(kit::point_in(GetDlgItem(options.page(), IDC_AUTO_START), 6, 8));
    RECT label{};
    TreeView_GetItemRect(tree, TreeView_GetSelection(tree), &label, TRUE);
    const size_t area = size_t(label.right - label.left) * size_t(label.bottom - label.top);
    EXPECT_TRUE(kit::wait_until([&] {
        // The label's text covers part of the highlight, so over half of the area is enough: for a
        // label of 60 by 16 pixels, more than 480 of 960.
        return kit::screenshot(L"options_tree_without_focus", tree).count_of(GetSysColor(COLOR_HIGHLIGHT)) > area / 2;
    }));
}

TEST(options_dialog, the_lists_name_plug_ins_and_their_files) {
    const open_options options;
    HWND list = GetDlgItem(options.show(L"플러그인"), IDC_PAGE_LIST);
    // Each also passes for an empty list; the check of the second column shows that there are
    // rows.
    EXPECT_THAT(column_of(list, 0), testing::Each(HasSubstr(L"( ver ")));
    EXPECT_THAT(column_of(list, 1), Contains(L"vumo_playback.dll"));

    list = GetDlgItem(options.show(L"출력"), IDC_PAGE_LIST);
    EXPECT_THAT(column_of(list, 1), Contains(L"vumo_out_ds.dll"));
    EXPECT_THAT(column_of(list, 1), testing::Not(Contains(L"vumo_stream_http.dll")));
}

// A category without plug-ins says so, and its button is off; one with plug-ins asks for a choice first.
TEST(options_dialog, a_list_without_a_choice_says_what_is_missing) {
    const open_options options;
    const HWND effect = options.show(L"Effect");
    kit::screenshot(L"options_empty_category", options.dialog);
    EXPECT_THAT(column_of(GetDlgItem(effect, IDC_PAGE_LIST), 0), testing::ElementsAre(L"설치된 플러그인이 없습니다"));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(effect, IDC_CONFIGURE)));

    const HWND output = options.show(L"출력");
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(output, IDC_CONFIGURE)));
    EXPECT_EQ(kit::message_shown_by([&] { press(output, IDC_CONFIGURE); }),
              L"설정할 플러그인을 목록에서 먼저 선택하십시오");
}

TEST(options_dialog, saves_with_ctrl_s_while_a_box_of_the_page_is_being_typed_in) {
    const open_options options;
    const HWND page = options.show(L"방송");
    const HWND name = GetDlgItem(page, IDC_CAST_NAME);
    kit::click(kit::point_in(name, 10, 6));
    ASSERT_TRUE(kit::wait_until([&] { return GetFocus() == name; }));
    kit::type_text("Radio");
    ASSERT_TRUE(kit::wait_until([&] { return window_text(name) == L"Radio"; }));
    kit::press_key("ctrl+s");
    // Once the next key has arrived, the first has been handled; the box took no character of it.
    kit::type_text("!");
    ASSERT_TRUE(kit::wait_until([&] { return window_text(name) == L"Radio!"; }));
    kit::screenshot(L"options_cast_typed_and_saved", options.dialog);

    // A page shown again shows what was stored.
    options.show(L"녹음 저장");
    // The exclamation mark came after the save and is gone with the page that was left.
    EXPECT_EQ(window_text(GetDlgItem(options.show(L"방송"), IDC_CAST_NAME)), L"Radio");
}
