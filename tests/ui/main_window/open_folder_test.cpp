// 폴더 열기 in the main window: the folder and the subfolder choice of the last time come back, and a folder that
// gives no track says so.
#include "common/core/text.h"
#include "contracts/menu_group.h"
#include "tests/kit/process.h"
#include "tests/kit/screen_text.h"
#include "tests/ui/main_window/main_window_support.h"

#include <commctrl.h>

namespace {

// Runs the first item whose caption starts with the name, so a shortcut text behind it does no
// harm. It returns void because FAIL() can only be used in such a function.
void open_folder_from_the_menu() {
    for (auto group : components<menu_group>())
        for (int index = 0; index < group->get_count(); ++index) {
            const wchar_t* caption = nullptr;
            group->get_caption(index, &caption);
            if (caption && std::wstring_view(caption).starts_with(L"폴더 열기"))
                return group->execute(index, {});
        }
    FAIL() << "no 폴더 열기";
}

// Gives the first child of the class that has all the bits of style set, or null. The default of 0
// asks for no bits and so accepts any style.
HWND child_of_class(HWND window, const wchar_t* class_name, DWORD style = 0) {
    for (HWND child : child_windows(window))
        if (has_window_class(child, class_name) && (window_style(child) & style) == style)
            return child;
    return nullptr;
}

// The path and the tick are read before the dialog is touched, so they show what the player
// remembered and not what the test chose. An empty message means that no box came up in time.
struct folder_choice {
    std::wstring shown_path;
    bool box_ticked_at_start = false;
    std::wstring message; // what the player said afterwards, if anything
};

// Opens the folder that the dialog offers, ticking or clearing its box first.
folder_choice open_offered_folder(bool tick, const std::wstring& picture) {
    // Filled in by the second lambda while the first is busy with the dialog. A failed ASSERT
    // leaves only that lambda, so the caller can get a half-filled result.
    folder_choice seen;
    kit::meanwhile([] { open_folder_from_the_menu(); },
                   [&] {
                       const HWND dialog = kit::wait_for_window(
                           [](HWND each) { return child_of_class(each, WC_TREEVIEWW) && IsWindowEnabled(each); });
                       kit::activate(dialog);
                       // BS_AUTOCHECKBOX is 3, so ordinary push buttons, whose type is 0 or 1, do
                       // not match.
                       const HWND box = child_of_class(dialog, L"Button", BS_AUTOCHECKBOX);
                       ASSERT_TRUE(box);
                       // The path may reach the edit field after the dialog is already showing, so
                       // reading it at once could give an empty text.
                       ASSERT_TRUE(
                           kit::wait_until([&] { return !window_text(child_of_class(dialog, L"Edit")).empty(); }));
                       seen.shown_path = window_text(child_of_class(dialog, L"Edit"));
                       seen.box_ticked_at_start = SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
                       kit::screenshot(picture, dialog);
                       // A click flips the box, so it is made only when the state differs from the
                       // wish. With tick true and the box already ticked, as on the third opening
                       // below, nothing is clicked.
                       if (tick != seen.box_ticked_at_start)
                           kit::click(kit::point_in(dialog, 25, client_rect_of(dialog).bottom - 22));
                       const RECT frame = screen_rect_of(dialog);
                       // The button is found by its distance from the dialog's lower right corner:
                       // with the corner at 600, 500 the click falls on 460, 478. A new layout of
                       // the dialog needs new offsets here and for the box above.
                       kit::click({frame.right - 140, frame.bottom - 22});
                       ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(dialog); }));
                       HWND box_said = nullptr;
                       const auto is_message = [&] {
                           for (HWND each : kit::visible_windows(GetCurrentProcessId()))
                               if (kit::title_of(each) == L"VuMo Player" && GetDlgItem(each, 0xFFFF))
                                   box_said = each;
                           return box_said != nullptr;
                       };
                       // No message within three seconds is a normal outcome and leaves the text
                       // empty, which is what the caller expects when tracks were found.
                       if (!kit::wait_until(is_message, 3000))
                           return;
                       seen.message = window_text(GetDlgItem(box_said, 0xFFFF));
                       kit::screenshot(picture + L"_message", box_said);
                       // The box has to be closed, as the menu command waits behind it.
                       PostMessageW(box_said, WM_COMMAND, IDOK, 0);
                   });
    return seen;
}

} // namespace

// The only track lies one level down, so the same folder gives nothing without its subfolders and
// one track with them. The dpi text serves here only to keep the screenshots of the two runs
// apart.
void open_folder_of_subfolders_only(const std::wstring& dpi) {
    // On drive C, where the browser's tree reaches every folder. The desk may keep it from an earlier test.
    const std::wstring folder = L"C:\\앨범들";
    // The result is not checked, since the folder may be there already. The copy below overwrites
    // for the same reason.
    CreateDirectoryW(folder.c_str(), nullptr);
    CreateDirectoryW((folder + L"\\첫 앨범").c_str(), nullptr);
    ASSERT_TRUE(CopyFileW(tone_file(L"곡", 440, 1).c_str(), (folder + L"\\첫 앨범\\곡.wav").c_str(), FALSE));
    running_window window;
    // Written before the dialog is first opened, so that it offers this folder without any walk
    // through the tree.
    config_section(L"app").write(L"open_folder", folder);
    window.add_record(tone_file(L"먼저", 330, 1));

    const folder_choice first = open_offered_folder(false, L"open_folder_unticked_" + dpi);
    EXPECT_EQ(first.shown_path, folder);
    EXPECT_FALSE(first.box_ticked_at_start);
    EXPECT_NE(first.message.find(L"찾지 못했습니다"), std::wstring::npos) << to_utf8(first.message);
    EXPECT_NE(first.message.find(folder), std::wstring::npos) << to_utf8(first.message);
    EXPECT_NE(first.message.find(L"하위 폴더 포함"), std::wstring::npos) << to_utf8(first.message);
    // Must stop the test on failure, as the next line reads entry 0.
    ASSERT_EQ(window.list().count(), 1) << "a folder that gives nothing leaves the list as it was";
    EXPECT_TRUE(window.list().entry_at(0)->path.ends_with(L"먼저.wav"));

    const folder_choice second = open_offered_folder(true, L"open_folder_ticked_" + dpi);
    EXPECT_EQ(second.message, L"");
    // The count is 1 before and after, because the new track replaces the old one. Only the path
    // shows that the list has changed.
    ASSERT_TRUE(kit::wait_until(
        [&] { return window.list().count() == 1 && window.list().entry_at(0)->path.ends_with(L"곡.wav"); }));
    window.player().stop(stop_reason::command);

    // Nothing is written to the settings this time, so both the folder and the tick must come from
    // the opening before.
    const folder_choice third = open_offered_folder(true, L"open_folder_again_" + dpi);
    EXPECT_EQ(third.shown_path, folder) << "the last folder comes back";
    EXPECT_TRUE(third.box_ticked_at_start) << "and so does the tick";
}

TEST_AT_TWO_TEXT_SIZES(open_folder, of_subfolders_only_says_nothing_was_found_and_the_choices_come_back,
                       says_nothing_was_found_at_a_larger_text_size, open_folder_of_subfolders_only, L"96dpi",
                       L"144dpi")
