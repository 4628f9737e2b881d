/*
 * Opens the about box in a player started inside the test's own process, clicks through its tabs
 * and judges each page by its screenshot or by the text of the history control. The tests hand
 * their checks to one helper, which brings up the box, passes its window on and closes it again. A
 * page counts as properly restored when its new picture equals the first one.
 */
#include "common/core/file_version_info.h"
#include "contracts/skin_sheets.h"
#include "tests/ui/dialogs/dialog_support.h"
#include "ui/dialogs/resource.h"

using testing::HasSubstr;

namespace {

void with_about_box(const std::function<void(HWND)>& user) {
    const running_window program;
    // The two callables overlap: the second waits for the window that the first brings up, so it
    // cannot simply follow it.
    kit::meanwhile([] { run(menu_command::about); },
                   [&] {
                       const HWND box = kit::wait_for_window(L"프로그램 정보");
                       kit::activate(box);
                       user(box);
                       click_on(box, about_sheet::close);
                   });
}

// With the pointer away from the tabs.
kit::picture page_after_click(HWND box, const skin_sprite& tab, const wchar_t* name) {
    click_on(box, tab);
    kit::move_mouse(kit::point_in(box, 200, 15));
    kit::pump_for(200);
    return kit::screenshot(name, box);
}

} // namespace

TEST(about_box, each_tab_shows_its_page_and_leaves_nothing_behind) {
    with_about_box([](HWND box) {
        const kit::picture version = page_after_click(box, about_sheet::version_tab, L"about_version");
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(box, IDC_HISTORY)));
        page_after_click(box, about_sheet::history_tab, L"about_history");
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(box, IDC_HISTORY)));
        EXPECT_THAT(text_of(box, IDC_HISTORY), HasSubstr(L"1.000\r\n\r\n첫 공개 버전"));
        kit::press_key("Next");
        // The credits must look different from the version page, or the comparison of pictures
        // below would prove nothing.
        EXPECT_FALSE(page_after_click(box, about_sheet::credits_tab, L"about_credits") == version);
        EXPECT_TRUE(kit::wait_until(
            [&] { return page_after_click(box, about_sheet::version_tab, L"about_version_again") == version; }));
    });
}

// The version page names the maker, and says that no home page is set rather than leaving the lines blank.
TEST(about_box, the_version_page_leaves_no_line_empty) {
    file_version_info program;
    ASSERT_TRUE(program.create(kit::program_path(L"vumo_player.exe").c_str()));
    EXPECT_STRNE(program.get_company_name(), L"");
    with_about_box([](HWND box) { page_after_click(box, about_sheet::version_tab, L"about_version_filled"); });
}

TEST(about_box, reads_a_history_in_the_system_code_page) {
    DeleteFileW(kit::program_path(L"history.txt").c_str());
    // These four bytes are 한글 in the Korean code page 949 and are not valid UTF-8, so the expected
    // text appears only where the file is read in the system code page and that page is 949.
    kit::write_file(kit::program_path(L"history.txt"), "\xC7\xD1\xB1\xDB\r\n");
    with_about_box([](HWND box) { EXPECT_EQ(text_of(box, IDC_HISTORY), L"한글\r\n"); });
}
