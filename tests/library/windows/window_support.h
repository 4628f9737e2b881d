// Working the library's windows as a user does, in the test's own process with the whole program loaded.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "contracts/menu_group.h"
#include "tests/ui/dialogs/dialog_support.h"

// A library of tagged wave files below a watched folder "음악", and one outside it, written before the program
// starts. Titles and artists are those of the records.
struct library_files {
    library_files();

    std::wstring folder;
    std::vector<list_info> tracks;
};

// The component of a kind and name that the library registers, such as the "Library" menu.
component_ptr<menu_group> menu_group_named(const wchar_t* name, menu_position position);
// The item of a menu group whose caption ends so; fails the test when there is none.
int item_ending(menu_group& group, std::wstring_view ending);
texts captions_of(menu_group& group);
// Runs the library menu's item and waits until its window has the keyboard.
HWND open_library_window(std::wstring_view item, const wchar_t* title);

// The lines of a combo box or a list box.
texts choices_of(HWND combo);
texts lines_of(HWND list_box);
void choose(HWND dialog, int combo, int index);
void select_rows(HWND list, const std::vector<int>& rows);

// The tree as lines of names, two blanks deeper for each level; only the items that are shown expanded are opened.
texts tree_lines(HWND tree);
HTREEITEM tree_item(HWND tree, const texts& names);

texts paths_in(playlist& list);

// Empty when the clipboard holds no text.
std::wstring clipboard_text(HWND owner);
// Runs `work` on this thread as soon as a scan waits for the toy track "slow.toy" (slow_track_may_open).
void when_scan_waits(std::function<void()> work);
