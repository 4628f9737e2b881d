/*
 * Opens the file and folder dialogs, works them by mouse and keyboard, and checks the returned
 * paths and what the settings remember. The fixture's run starts the blocking modal call together
 * with a function that waits for the window and acts as the user. Paths, sizes and the last folder
 * go through the "app" section, so a test writes open_file or open_folder before it opens a dialog
 * and reads them after it closes. The last test needs another screen resolution and so runs its
 * checks in a child process.
 */
#include <windows.h>

#include <dlgs.h>
#include <ole2.h>

#include <algorithm>

#include "common/core/config_section.h"
#include "common/core/paths.h"
#include "common/core/text.h"
#include "common/core/utility.h"
#include "common/ui/file_dialog.h"
#include "common/ui/folder_dialog.h"
#include "tests/common/ui/controls/gallery.h"
#include "tests/kit/allocations.h"
#include "tests/kit/files.h"
#include "tests/kit/process.h"

using testing::ElementsAre;

namespace {

// Pairs of a description and a pattern, separated by bars and closed by two. Filters are counted
// from 1, so *.pls is number 2.
constexpr wchar_t filter[] = L"mp3 파일|*.mp3|pls 파일|*.pls||";
constexpr DWORD many_files = OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT;

// The list of files is not a direct child of the dialog: it lies inside the shell's view window,
// hence the two searches.
HWND file_view(HWND dialog) {
    return FindWindowExW(FindWindowExW(dialog, nullptr, L"SHELLDLL_DefView", nullptr), nullptr, WC_LISTVIEWW, nullptr);
}

// The drawn buttons keep their distance from the bottom right corner.
POINT from_corner(HWND window, int left, int up) {
    // These are screen coordinates, so the result can go straight to kit::click or kit::drag.
    const RECT rect = screen_rect_of(window);
    return {rect.right - left, rect.bottom - up};
}

HWND keyboard_focus_of(HWND window) {
    // GetFocus would answer for the calling thread only; this asks the thread that owns the
    // window. The call fails unless cbSize is set.
    GUITHREADINFO info{.cbSize = sizeof info};
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
    return info.hwndFocus;
}

// Types a path into the folder dialog's line as a person does: once the browser has shown its folder there, and into
// the line only.
void type_into_path_line(HWND dialog, const std::wstring& path) {
    const HWND line = FindWindowExW(dialog, nullptr, WC_EDITW, nullptr);
    // Text that the browser puts there later would overwrite what is typed. A failed ASSERT leaves
    // this helper only, and the caller carries on.
    ASSERT_TRUE(kit::wait_until([&] { return !window_text(line).empty(); }));
    kit::click(kit::centre_of(line));
    // Keys go to whichever window has the focus, so ctrl+a must wait until the line has it.
    ASSERT_TRUE(kit::wait_until([&] { return keyboard_focus_of(dialog) == line; }));
    kit::press_key("ctrl+a");
    kit::type_text(to_utf8(path));
    ASSERT_TRUE(kit::wait_until([&] { return window_text(line) == path; })) << to_utf8(window_text(line));
}

void enlarge(HWND window, int by) {
    const int width = client_rect_of(window).right;
    const POINT grip = from_corner(window, 5, 5);
    // The grip is 5 pixels inside the corner and is released at the corner plus by. The corner
    // ends up under the pointer, so the window grows by exactly that amount: by 200 for a drag of
    // 205.
    kit::drag(grip, {grip.x + 5 + by, grip.y + 5 + by});
    ASSERT_TRUE(kit::wait_until([&] { return client_rect_of(window).right == width + by; }));
    kit::pump_for(300);
}

} // namespace

class shell_dialogs : public testing::Test {
protected:
    shell_dialogs() {
        OleInitialize(nullptr);
        utility::check_directory(quiet_subfolder.c_str());

        // The first read after a change moves a folder's access time.
        kit::pump_for(50);
        // Reading both folders here gets that change over with before a dialog shows them.
        for (const std::wstring& folder : {quiet_folder, quiet_subfolder})
            kit::names_in(folder);
    }

    // The modal call blocks until the user function has closed the dialog, so a function that
    // leaves it open keeps the test waiting. The result is read after both have finished.
    int run(const std::function<int()>& modal, const std::function<void(HWND)>& user) {
        int result = 0;
        kit::meanwhile([&] { result = modal(); },
                       [&] {
                           const HWND window = kit::wait_for_window(L"#32770");
                           kit::activate(window);
                           // Paints the window and its children at once, so a screenshot taken
                           // first thing by the user function does not catch them unpainted.
                           RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
                           user(window);
                       });
        return result;
    }

    int run(file_dialog& dialog, const std::function<void(HWND)>& user) {
        return run([&] { return dialog.modal(); }, user);
    }

    int run(folder_dialog& dialog, const std::function<void(HWND)>& user) {
        return run([&] { return dialog.modal(nullptr); }, user);
    }

    void remove_skin() { ASSERT_TRUE(DeleteFileW(kit::program_path(L"vumo_skin.dll").c_str())); }

    config_section settings{L"app"};
    std::wstring music = kit::temp_folder(L"음악");

    // Wine's browser loses its way through folders whose times change meanwhile, so these lie on the desk's own drive.
    std::wstring quiet_folder = L"C:\\음악";
    std::wstring quiet_subfolder = L"C:\\음악\\앨범";
};

TEST_F(shell_dialogs, a_double_clicked_file_is_returned_and_taken_apart) {
    const std::wstring song = kit::temp_file(L"음악\\01. 노래.mp3", "");
    kit::temp_folder(L"음악\\앨범");
    settings.write(L"open_file", music);
    file_dialog dialog(true, nullptr, nullptr, OFN_HIDEREADONLY, filter, nullptr);

    const int result = run(dialog, [](HWND window) {
        // The dialog's initial size; a later test expects 669 by 510 after enlarging it by 200
        // each way.
        EXPECT_EQ(width_of(screen_rect_of(window)), 469);
        EXPECT_EQ(height_of(screen_rect_of(window)), 310);
        // The key colour marks the transparent parts of the skin's images, so not one pixel of it
        // may reach the screen.
        EXPECT_EQ(kit::screenshot(L"file_dialog", window).count_of(colour_key), 0u);
        RECT row{};
        // Folders are listed before files, so row 0 is the subfolder and row 1 the song.
        ListView_GetItemRect(file_view(window), 1, &row, LVIR_LABEL);
        kit::double_click(kit::point_in(file_view(window), row.left + 10, row.top + 5));
    });

    ASSERT_EQ(result, IDOK);
    EXPECT_EQ(dialog.get_path(), song);
    EXPECT_EQ(dialog.get_file(), L"01. 노래.mp3");
    // The name has two dots, and it is the last one that separates the extension.
    EXPECT_EQ(dialog.get_title(), L"01. 노래");
    EXPECT_EQ(dialog.get_extension(), L"mp3");
}

TEST_F(shell_dialogs, a_large_selection_comes_back_whole) {
    std::vector<std::wstring> songs;
    // Each name has 88 characters, so 150 of them make 13,200, far more than a buffer of MAX_PATH
    // (260) characters holds. The padded numbers also keep songs in sorted order.
    for (int number = 0; number < 150; ++number)
        songs.push_back(kit::temp_file(format_wide(L"음악\\%03d %s.mp3", number, std::wstring(80, L'x')), ""));
    settings.write(L"open_file", music);
    file_dialog dialog(true, nullptr, nullptr, many_files, filter, nullptr);

    const int result = run(dialog, [](HWND window) {
        kit::click(kit::point_in(file_view(window), 40, 8));
        // The click selects the first row, and shift+End extends the selection from there to the
        // last.
        kit::press_key("shift+End");
        EXPECT_TRUE(kit::wait_until([&] { return ListView_GetSelectedCount(file_view(window)) == 150; }));
        kit::click(from_corner(window, 78, 50));
    });

    ASSERT_EQ(result, IDOK);
    std::vector<std::wstring> walked;
    // get_next_path moves position on by itself, and the loop ends when it becomes null.
    for (auto position = dialog.get_start_position(); position;)
        walked.push_back(dialog.get_next_path(position));
    // The dialog may hand the files back in an order of its own, so they are sorted before the
    // comparison.
    std::ranges::sort(walked);
    EXPECT_EQ(walked, songs);
    // With several files chosen, get_path gives their folder instead of one file.
    EXPECT_EQ(dialog.get_path(), music);
    EXPECT_EQ(settings.read(L"open_file"), music);
}

TEST_F(shell_dialogs, a_file_saved_in_a_drives_root_gets_its_extension_and_the_root_is_remembered) {
    // A stored folder far longer than any usable path must not keep the dialog from opening.
    settings.write(L"open_file", std::wstring(5000, L'x'));
    file_dialog dialog(false, L"pls", nullptr, OFN_HIDEREADONLY, filter, nullptr);
    dialog.filter_index = 2;

    const int result = run(dialog, [](HWND window) {
        kit::click(kit::centre_of(GetDlgItem(window, edt1)));
        // Typed without an extension, so the default "pls" has to be added: C:\list becomes
        // C:\list.pls.
        kit::type_text("C:\\list");
        kit::press_key("Return");
    });

    ASSERT_EQ(result, IDOK);
    EXPECT_THAT(dialog.get_paths(), ElementsAre(L"C:\\list.pls"));
    // A root keeps its backslash, since "C:" alone would mean the current folder of that drive.
    EXPECT_EQ(settings.read(L"open_file"), L"C:\\");
}

TEST_F(shell_dialogs, a_cancelled_file_dialog_leaves_no_records_behind) {
    const auto open_and_cancel = [&] {
        file_dialog dialog(true, nullptr, nullptr, OFN_HIDEREADONLY, filter, nullptr);
        EXPECT_EQ(run(dialog, [](HWND) { kit::press_key("Escape"); }), IDCANCEL);
    };
    // The first rounds take up memory that is allocated once and kept, so the count starts after
    // them.
    for (int round = 0; round < 2; ++round)
        open_and_cancel();
    const int blocks = kit::live_heap_blocks();
    constexpr int rounds = 8;
    for (int round = 0; round < rounds; ++round)
        open_and_cancel();
    // The dialog has four texts; a record kept by each would add 32.
    EXPECT_LT(kit::live_heap_blocks() - blocks, rounds);
}

TEST_F(shell_dialogs, the_file_dialog_keeps_its_size_also_when_cancelled) {
    file_dialog first(true, nullptr, nullptr, many_files, filter, nullptr);
    const int result = run(first, [](HWND window) {
        enlarge(window, 200);
        kit::screenshot(L"file_dialog_large", window);
        kit::click(from_corner(window, 78, 26));
    });
    EXPECT_EQ(result, IDCANCEL);
    // After a cancel there is no first position, so a loop over the chosen files ends before it
    // starts.
    EXPECT_EQ(first.get_start_position(), nullptr);
    // No folder was stored, so the dialog opened in the documents folder, and it remembers that
    // even when cancelled.
    EXPECT_EQ(settings.read(L"open_file"), utility::find_system_folder(utility::documents_folder).wstr());
    // The initial 469 by 310, enlarged by 200 each way.
    EXPECT_EQ(settings.read(L"file_width"), L"669");
    EXPECT_EQ(settings.read(L"file_height"), L"510");

    file_dialog second(true, nullptr, nullptr, many_files, filter, nullptr);
    run(second, [](HWND window) {
        EXPECT_EQ(width_of(screen_rect_of(window)), 669);
        // The view inside must be laid out for the restored size too; it leaves 58 of the 669
        // pixels to the rest of the dialog.
        EXPECT_EQ(width_of(screen_rect_of(GetParent(file_view(window)))), 611);
        kit::press_key("Escape");
    });
}

TEST_F(shell_dialogs, a_folder_is_chosen_in_the_tree_with_the_check_boxs_real_state) {
    settings.write(L"open_folder", quiet_subfolder);
    folder_dialog dialog(false);
    dialog.show_subfolder_check = true;

    const int result = run(dialog, [](HWND window) {
        EXPECT_EQ(kit::screenshot(L"folder_dialog", window).count_of(colour_key), 0u);
        enlarge(window, 150);
        const HWND tree = FindWindowExW(window, nullptr, WC_TREEVIEWW, nullptr);
        // The dialog opens with the stored subfolder selected, so its parent in the tree is the
        // folder to click.
        const HTREEITEM parent = TreeView_GetParent(tree, TreeView_GetSelection(tree));
        RECT row{};
        // TreeView_GetItemRect gives no rectangle for an item that is out of sight, so the parent
        // is scrolled into view first.
        TreeView_EnsureVisible(tree, parent);
        TreeView_GetItemRect(tree, parent, &row, true);
        kit::click(kit::point_in(tree, row.left + 8, row.top + 6));

        // The release comes outside the box, which changes nothing; then the keyboard ticks it.
        const POINT box = kit::point_in(window, 25, client_rect_of(window).bottom - 22);
        kit::drag(box, {box.x + 60, box.y});
        kit::press_key("space");
        kit::screenshot(L"folder_dialog_large", window);
        kit::click(from_corner(window, 140, 22));
    });

    ASSERT_EQ(result, IDOK);
    EXPECT_EQ(dialog.get_path(), quiet_folder);
    EXPECT_TRUE(dialog.get_subfolder());
    EXPECT_EQ(settings.read(L"open_folder"), quiet_folder);
    // The dialog was made 150 wider, starting from at least 349.
    EXPECT_GE(settings.read_int(L"folder_width"), 349 + 150);
}

TEST_F(shell_dialogs, a_typed_folder_is_taken_over_the_trees_selection) {
    const std::wstring typed = L"C:\\typed";
    utility::check_directory(typed.c_str());
    const struct {
        const char* name;
        std::function<void(HWND)> confirm;
    } ways[] = {
        {"Enter", [](HWND) { kit::press_key("Return"); }},
        {"확인", [](HWND window) { kit::click(from_corner(window, 140, 22)); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        // Written anew for each way, because the round before has stored the typed folder here.
        settings.write(L"open_folder", quiet_subfolder);
        folder_dialog dialog;

        const int result = run(dialog, [&](HWND window) {
            // The path is typed with a closing backslash, and the dialog must return it without
            // one.
            type_into_path_line(window, L"C:\\typed\\");
            way.confirm(window);
        });

        ASSERT_EQ(result, IDOK);
        EXPECT_EQ(dialog.get_path(), typed);
        EXPECT_EQ(settings.read(L"open_folder"), typed);
    }
}

TEST_F(shell_dialogs, a_typed_path_that_is_no_folder_keeps_the_dialog_open_and_says_so) {
    settings.write(L"open_folder", quiet_folder);
    folder_dialog dialog;

    const int result = run(dialog, [](HWND window) {
        type_into_path_line(window, L"C:\\nowhere");
        kit::press_key("Return");
        const HWND message =
            kit::wait_for_window([](HWND candidate) { return kit::title_of(candidate) == L"VuMo Player"; });
        std::wstring said;
        // The message's text lies in one of its child windows, so the texts of them all are joined
        // and searched for the path.
        for (HWND child : child_windows(message))
            said += window_text(child);
        EXPECT_NE(said.find(L"C:\\nowhere"), std::wstring::npos) << to_utf8(said);
        kit::screenshot(L"folder_dialog_no_folder", message);
        kit::activate(message);
        kit::press_key("Return");
        // The click on the close button needs the folder dialog back in front, after the message
        // has gone.
        ASSERT_TRUE(kit::wait_until([&] { return IsWindowVisible(window) && GetForegroundWindow() == window; }));
        kit::click(kit::point_in(window, client_rect_of(window).right - 17, 15));
    });

    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(settings.read(L"open_folder"), quiet_folder);
}

TEST_F(shell_dialogs, a_cancelled_folder_is_not_remembered) {
    settings.write(L"open_folder", quiet_folder);
    folder_dialog dialog(true);

    const int result = run(dialog, [](HWND window) {
        // Moves the selection away from the stored folder, so that a dialog which saved on cancel
        // would be noticed.
        kit::press_key("Up");
        kit::click(kit::point_in(window, client_rect_of(window).right - 17, 15));
    });

    EXPECT_EQ(result, IDCANCEL);
    // The check box starts ticked, as passed to the constructor, and cancelling leaves it so.
    EXPECT_TRUE(dialog.get_subfolder());
    EXPECT_EQ(settings.read(L"open_folder"), quiet_folder);
}

TEST_F(shell_dialogs, open_unskinned_without_the_skin_and_never_take_it_from_the_current_folder) {
    // The copy must be made before remove_skin deletes its source. It lies in what becomes the
    // current folder, where a search for the library by bare name could find it.
    kit::temp_file(L"음악\\vumo_skin.dll", kit::read_file(kit::program_path(L"vumo_skin.dll")));
    remove_skin();
    SetCurrentDirectoryW(music.c_str());
    settings.write(L"open_file", music);
    settings.write(L"open_folder", quiet_folder);
    const auto confirm = [](HWND window) {
        EXPECT_EQ(window_style(window) & WS_CAPTION, DWORD{WS_CAPTION});
        // Without the skin the plain OK button can be clicked by its id; the skinned tests aim at
        // a distance from the corner.
        kit::click(kit::centre_of(GetDlgItem(window, IDOK)));
    };

    file_dialog file(false, nullptr, L"목록.pls", 0, filter, nullptr);
    EXPECT_EQ(run(file, confirm), IDOK);
    EXPECT_EQ(file.get_path(), join_path(music, L"목록.pls"));

    folder_dialog folder(true);
    folder.show_subfolder_check = true;
    const int result = run(folder, [&](HWND window) {
        // The box starts ticked, so this click clears it, and get_subfolder must then be false.
        kit::click(kit::centre_of(FindWindowExW(window, nullptr, WC_BUTTONW, L"하위 폴더 포함")));
        kit::screenshot(L"folder_dialog_plain", window);
        confirm(window);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(folder.get_path(), quiet_folder);
    EXPECT_FALSE(folder.get_subfolder());
}

namespace {

// The edit fields and lists that are taller in their font than in their place.
std::vector<std::string> fields_too_low_for_their_text(HWND dialog) {
    std::vector<std::string> too_low;
    for (HWND child : child_windows(dialog)) {
        if (!IsWindowVisible(child) || !(has_window_class(child, WC_EDITW) || has_window_class(child, WC_COMBOBOXW) ||
                                         has_window_class(child, WC_COMBOBOXEXW)))
            continue;
        const HDC dc = GetDC(child);
        // A fresh device context has the system font selected, so the control's own font must be
        // put in before measuring.
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0)));
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        ReleaseDC(child, dc);
        const int room = height_of(child_rect_of(child));
        // Text of exactly the field's height still fits; 24 pixels of text in 20 of room would be
        // reported.
        if (metrics.tmHeight > room)
            too_low.push_back(to_utf8(format_wide(L"%s %d: text %d high in %d", kit::class_of(child),
                                                  GetDlgCtrlID(child), metrics.tmHeight, room)));
    }
    return too_low;
}

// How much of the look-in box, left of its text, is coloured as a folder's picture is: the box itself is white, grey
// and black.
size_t picture_pixels_before_the_folder_name(HWND dialog) {
    const HWND box = GetDlgItem(dialog, cmb2);
    const kit::picture field = kit::screenshot(L"file_dialog_look_in_large_text", box);
    size_t coloured = 0;
    for (int y = 0; y < field.height; ++y)
        for (int x = 0; x < std::min(field.width, 32); ++x) {
            const COLORREF pixel = field.at(x, y);
            // The gap between the strongest and the weakest channel tells colour from grey: (128,
            // 128, 128) gives 0, while a yellow of (255, 200, 80) gives 175 and is counted.
            const auto [low, high] = std::minmax({GetRValue(pixel), GetGValue(pixel), GetBValue(pixel)});
            coloured += high - low > 60;
        }
    return coloured;
}

} // namespace

// Runs in a process of its own, started by the test below once the resolution is set.
CHILD_SCRIPT(shell_dialogs_fit_their_text) {
    OleInitialize(nullptr);
    const kit::loaded_libraries libraries(kit::stage::initialised);
    const auto look = [](const std::function<int()>& modal, const wchar_t* name) {
        kit::meanwhile(modal, [&] {
            const HWND window = kit::wait_for_window(L"#32770");
            kit::activate(window);
            kit::pump_for(300);
            kit::screenshot(name, window);
            EXPECT_THAT(fields_too_low_for_their_text(window), testing::IsEmpty()) << to_utf8(name);
            // The folder dialog has no look-in box, so this check applies to the file dialog
            // alone.
            if (GetDlgItem(window, cmb2)) {
                EXPECT_GT(picture_pixels_before_the_folder_name(window), 20u) << "the folder's picture";
            }
            // A posted cancel closes the dialog without a click, whose target would move with the
            // larger text, and it returns without waiting for the dialog to handle it.
            PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
        });
    };
    folder_dialog folders;
    look([&] { return folders.modal(nullptr); }, L"folder_dialog_large_text");
    file_dialog files(true, nullptr, nullptr, OFN_HIDEREADONLY, filter, nullptr);
    look([&] { return files.modal(); }, L"file_dialog_large_text");
}

// The skin around these dialogs is a pixel image that does not grow with the screen's text.
TEST(shell_dialog_text, fits_its_fields_with_larger_screen_text) {
    // 144 is one and a half times the usual 96, so text is drawn at 150 percent.
    DWORD pixels_per_inch = 144;
    constexpr const wchar_t* desktop = L"Control Panel\\Desktop";
    // Written before the child starts, because a process that is already running keeps the
    // resolution it began with.
    RegSetKeyValueW(HKEY_CURRENT_USER, desktop, L"LogPixels", REG_DWORD, &pixels_per_inch, sizeof pixels_per_inch);
    const DWORD result = kit::start_child(L"shell_dialogs_fit_their_text").wait();
    // Removed before the result is checked, so the later tests get the usual resolution back even
    // if the child failed.
    RegDeleteKeyValueW(HKEY_CURRENT_USER, desktop, L"LogPixels");
    EXPECT_EQ(result, 0u);
}
