// Every options page of every library, reached as the user reaches it.
#include <set>

#include "common/core/text.h"
#include "common/ui/config_container.h"
#include "common/ui/resource.h"
#include "tests/kit/process.h"
#include "tests/kit/screen_text.h"
#include "tests/ui/options/options_support.h"
#include "ui/options/options_tree.h"

namespace {

void expect_nothing_clipped(HWND page, const std::wstring& name) {
    const RECT room = client_rect_of(page);
    for (HWND control : child_windows(page)) {
        if (!IsWindowVisible(control))
            continue;
        const RECT place = child_rect_of(control);
        const std::string what =
            to_utf8(format_wide(L"%s: control %d \"%s\"", name, GetDlgCtrlID(control), window_text(control)));
        EXPECT_TRUE(place.left >= 0 && place.top >= 0 && place.right <= room.right && place.bottom <= room.bottom)
            << what << " ends at " << place.right << ", " << place.bottom;
        EXPECT_TRUE(shows_its_whole_text(control)) << what;
        EXPECT_TRUE(breaks_lines_only_at_spaces(control)) << what;
        EXPECT_TRUE(shows_its_choices_whole(control)) << what;
    }
}

std::wstring settings_text() {
    return from_utf8(kit::settings_file());
}

// Opens the page's own dialog through `open`, looks at it, resets it and closes it with OK.
void work_page_dialog(const std::wstring& name, const std::function<void()>& open) {
    kit::meanwhile(open, [&] {
        const HWND dialog = kit::wait_for_window([&](HWND window) { return kit::title_of(window) == name + L" 설정"; });
        kit::activate(dialog);
        kit::pump_for(300); // a page of many controls is still being painted
        kit::screenshot(L"plugin_page_" + replace_all(name, L"/", L""), dialog);
        EXPECT_TRUE(page_in(dialog)) << name;
        expect_nothing_clipped(page_in(dialog), name);
        press(dialog, IDC_CONFIG_RESET);
        PostMessageW(dialog, WM_COMMAND, IDC_CONFIG_OK, 0);
    });
}

} // namespace

CHILD_SCRIPT(every_page_of_the_tree_fits) {
    const open_options options;
    for (const options_label& label : options_tree)
        if (const HWND page = options.show(label.text)) {
            kit::screenshot(std::wstring(L"options_large_text_") + label.page_name, options.dialog);
            expect_nothing_clipped(page, label.page_name);
        }
}

// The skinned frame keeps its size in pixels, so the page's text must keep it too.
TEST(every_page, of_the_tree_fits_with_larger_screen_text) {
    for (const DWORD pixels_per_inch : {120, 144}) {
        const kit::screen_setting screen(pixels_per_inch);
        EXPECT_EQ(kit::start_child(L"every_page_of_the_tree_fits").wait(), 0u) << pixels_per_inch;
    }
}

TEST(every_page, of_the_tree_opens_fits_applies_and_resets) {
    const open_options options;
    for (const options_label& label : options_tree) {
        const HWND page = options.show(label.text);
        const auto named = find_component<config_page>(
            [&](config_page& candidate) { return equal_ignoring_case(candidate.get_name(), label.page_name); });
        ASSERT_EQ(page != nullptr, named != nullptr) << label.page_name;
        kit::screenshot(std::wstring(L"options_") + label.page_name, options.dialog);
        if (page)
            expect_nothing_clipped(page, label.page_name);
        options.save();
        options.reset();
        options.save();

        // A page that is opened anew shows what is stored, so saving it changes nothing.
        const std::wstring stored = settings_text();
        options.show(&label == options_tree ? L"기타" : options_tree[0].text);
        options.show(label.text);
        options.save();
        EXPECT_EQ(settings_text(), stored) << label.page_name;
    }
}

TEST(every_page, of_a_plug_in_opens_fits_resets_and_applies) {
    const open_options options;
    std::set<std::wstring> reached;
    for (const options_label& label : options_tree) {
        reached.insert(lower_case(label.page_name));
        if (label.layout != page_layout::category)
            continue;
        const HWND page = options.show(label.text), list = GetDlgItem(page, IDC_PAGE_LIST);
        if (!IsWindowEnabled(GetDlgItem(page, IDC_CONFIGURE)))
            continue; // the list holds only a note
        for (int row = 0; const std::wstring& name : column_of(list, 0)) {
            select_row(list, row++);
            work_page_dialog(name, [&] { press(page, IDC_CONFIGURE); });
            reached.insert(lower_case(name));
        }
    }
    EXPECT_TRUE(reached.contains(L"http stream"));

    // The rest are opened by other pages and windows, such as the DSP manager.
    for (auto page : components<config_page>()) {
        if (reached.contains(lower_case(page->get_name())))
            continue;
        EXPECT_TRUE(page->get_parent_name()) << page->get_name() << " is in no list";
        work_page_dialog(page->get_name(),
                         [&] { config_container(page->get_parent_name(), page->get_name()).modal(options.dialog); });
    }
}
