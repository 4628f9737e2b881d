/*
 * Clicks and types into config_container's window, which shows one options page, and compares the
 * result with what the page stored. modal blocks until the window closes, so run_container hands
 * the clicks to kit::meanwhile as a second function. The page is the one from sample_page.cpp,
 * registered under Output and Stream, and the parent's name decides which section of the settings
 * it reads and writes.
 */
#include "common/core/config_section.h"
#include "common/core/paths.h"
#include "common/ui/config_container.h"
#include "common/ui/resource.h"
#include "tests/common/ui/controls/gallery.h"
#include "tests/kit/files.h"

namespace {

// The page is a child dialog of the container, of class #32770. GetDlgItem looks at direct
// children only, so the page has to be found before its control.
HWND page_item(HWND container, int id) {
    return GetDlgItem(FindWindowExW(container, nullptr, L"#32770", nullptr), id);
}

int run_container(const wchar_t* parent_name, const std::function<void(HWND)>& user) {
    int result = 0;
    kit::meanwhile([&] { result = config_container(parent_name, L"sample").modal(nullptr); },
                   [&] {
                       const HWND window = kit::wait_for_window(L"sample 설정");
                       kit::activate(window);
                       user(window);
                   });
    return result;
}

} // namespace

using page_container = desk_test;

TEST_F(page_container, stores_what_the_page_under_that_parent_shows_on_ok) {
    const config_section settings(L"Output");
    // The list offers "Headphones", so the stored capitals have to match without regard to case,
    // and OK writes back the list's own spelling.
    settings.write(L"device", L"HEADPHONES");

    const int result = run_container(L"output", [](HWND window) {
        kit::click(kit::centre_of(page_item(window, IDC_CHECK)));
        kit::screenshot(L"page_container", window);
        kit::click(kit::centre_of(GetDlgItem(window, IDC_CONFIG_RESET)));
        kit::click(kit::centre_of(GetDlgItem(window, IDC_CONFIG_OK)));
    });

    EXPECT_EQ(result, IDOK);
    // Reset moves the slider to 500 and leaves the check box as it was clicked, so meta is still
    // stored as 1.
    EXPECT_EQ(settings.read(L"buffer"), L"500");
    EXPECT_EQ(settings.read(L"device"), L"Headphones");
    EXPECT_EQ(settings.read(L"meta"), L"1");
    EXPECT_FALSE(config_section(L"Stream").has(L"buffer"));
}

TEST_F(page_container, stores_nothing_on_cancel_and_takes_the_first_page_without_a_parent) {
    const int cancelled = run_container(nullptr, [](HWND window) {
        kit::click(kit::centre_of(GetDlgItem(window, IDC_CONFIG_RESET)));
        kit::click(kit::centre_of(GetDlgItem(window, IDC_CONFIG_CANCEL)));
    });
    EXPECT_EQ(cancelled, IDCANCEL);
    EXPECT_FALSE(config_section(L"Stream").has(L"buffer"));

    EXPECT_EQ(run_container(nullptr, [](HWND) { kit::press_key("Return"); }), IDOK);
    // Nothing was stored before, so the slider stood at its default of 2000, and OK writes that.
    EXPECT_EQ(config_section(L"Stream").read(L"buffer"), L"2000");
}

TEST_F(page_container, closes_at_once_without_a_page_and_clears_its_owners_pointer) {
    EXPECT_EQ(config_container(L"Input", L"Sample").modal(nullptr), IDCANCEL);

    // "missing" must show no window and clear slot unaided; "Sample" shows one, and slot is
    // cleared after Escape.
    for (const wchar_t* page : {L"missing", L"Sample"}) {
        auto* container = new config_container(nullptr, page);
        dialog* slot = container;
        container->create(nullptr, true, &slot);
        if (IsWindowVisible(container->hwnd)) {
            EXPECT_STREQ(page, L"Sample");
            kit::activate(container->hwnd);
            kit::press_key("Escape");
        }
        EXPECT_TRUE(kit::wait_until([&] { return !slot; }));
    }
}

TEST_F(page_container, is_dragged_by_its_page) {
    config_container container(L"Output", L"Sample");
    container.create(nullptr, false, nullptr);
    kit::activate(container.hwnd);
    const LONG left = screen_rect_of(container.hwnd).left;
    const POINT grip = kit::point_in(page_item(container.hwnd, IDC_CHECK), 250, 5);

    kit::drag(grip, {grip.x - 120, grip.y});

    // Half of the 120 pixels dragged is enough, so the exact distance does not matter.
    EXPECT_TRUE(kit::wait_until([&] { return screen_rect_of(container.hwnd).left < left - 60; }));
}

TEST_F(desk_test, a_page_takes_the_colours_it_is_given_and_stores_nothing_without_a_window) {
    blank_dialog parent;
    kit::activate(parent.hwnd);
    const auto page =
        find_component<config_page>([](config_page& each) { return each.get_name() == std::wstring(L"Sample"); });
    EXPECT_EQ(file_name_of(page->get_module_path()), L"test_sample_page.dll");

    // With flag 0 the page has the given ground; with -1 it takes the system's menu colour
    // instead.
    for (const auto& [flag, ground] : {std::pair{0, RGB(30, 40, 50)}, {-1, GetSysColor(COLOR_MENU)}}) {
        const HWND window = page->create(parent.hwnd, RGB(30, 40, 50), flag, white_color, flag);
        ShowWindow(parent.spare(), SW_HIDE);
        ShowWindow(window, SW_SHOW);
        EXPECT_EQ(look_of(window, L"page").at(200, 100), ground);
        DestroyWindow(window);
    }
    page->apply();
    EXPECT_FALSE(config_section(L"Stream").has(L"buffer"));
}

TEST(page_container_without_a_skin, keeps_the_system_frame) {
    // The skin is deleted before the libraries object exists, so nothing that it loads can find
    // the file.
    ASSERT_TRUE(DeleteFileW(kit::program_path(L"vumo_skin.dll").c_str()));
    const kit::loaded_libraries libraries;
    const int result = run_container(nullptr, [](HWND window) {
        // WS_CAPTION consists of two bits, so the masked style is compared with the whole value; a
        // mere border would pass a test for nonzero.
        EXPECT_EQ(window_style(window) & WS_CAPTION, DWORD{WS_CAPTION});
        kit::screenshot(L"page_container_plain", window);
        kit::click(kit::centre_of(GetDlgItem(window, IDC_CONFIG_OK)));
    });
    EXPECT_EQ(result, IDOK);
}
