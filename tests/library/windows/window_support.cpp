/*
 * Helpers with which the window tests prepare a library, open windows from the program's menu,
 * operate controls and read them back as plain lists of text. Menu groups are found by name and
 * position, and their items by the end of the caption. Controls are worked through window
 * messages, and where a message does not notify the dialog by itself, the helper does so. The last
 * part runs a piece of work from a timer once a slow track is being opened by a scan.
 */
#include "tests/library/windows/window_support.h"

#include "common/core/text.h"
#include "tests/library/library_support.h"

#include <gtest/gtest.h>

// Two has no artist and Three & more lies outside the library's folder, yet all three are entries.
// Must run before the program starts, which is why tests declare it first.
library_files::library_files() : folder(kit::temp_folder(L"음악")) {
    tracks = {
        {.path = tone_file(L"음악\\가수A\\one", 440, 20), .artist = L"A", .title = L"One"},
        {.path = tone_file(L"음악\\가수B\\two", 550, 20), .title = L"Two"},
        {.path = tone_file(L"밖\\three", 660, 20), .artist = L"Z", .title = L"Three & more"},
    };
    std::vector<std::pair<std::wstring, std::string>> entries;
    // The ampersand has to be escaped for the XML to be well formed; among these tags it occurs
    // only in a title.
    for (const list_info& track : tracks)
        entries.push_back({track.path, "artist=\"" + to_utf8(track.artist) + "\" title=\"" +
                                           to_utf8(replace_all(track.title, L"&", L"&amp;")) + "\" length=\"20\""});
    kit::write_file(library_file(), library_xml({folder}, entries));
}

component_ptr<menu_group> menu_group_named(const wchar_t* name, menu_position position) {
    return find_component<menu_group>([&](menu_group& group) {
        return std::wstring_view(group.get_name()) == name && group.get_menu_position() == position;
    });
}

// The first match wins, and items without a caption are passed over. If nothing matches, the test
// is marked as failed but goes on, and the caller gets -1.
int item_ending(menu_group& group, std::wstring_view ending) {
    for (int index = 0; index < group.get_count(); ++index) {
        const wchar_t* caption = nullptr;
        group.get_caption(index, &caption);
        if (caption && std::wstring_view(caption).ends_with(ending))
            return index;
    }
    ADD_FAILURE() << "no item ends with " << std::wstring(ending);
    return -1;
}

texts captions_of(menu_group& group) {
    texts captions;
    for (int index = 0; index < group.get_count(); ++index) {
        const wchar_t* caption = nullptr;
        group.get_caption(index, &caption);
        captions.push_back(caption);
    }
    return captions;
}

HWND open_library_window(std::wstring_view item, const wchar_t* title) {
    const auto menu = menu_group_named(L"Library", menu_position::view);
    // An ASSERT macro cannot be used in a function that returns a value, so a missing menu throws,
    // which also ends the test as failed.
    if (!menu)
        throw std::runtime_error("the library menu is missing");
    menu->execute(item_ending(*menu, item), {});
    // The window is recognised by its title alone, so an earlier one with the same title must be
    // closed before this is called.
    const HWND window = kit::wait_for_window([&](HWND candidate) { return kit::title_of(candidate) == title; });
    kit::activate(window);
    return window;
}

namespace {

// Combo boxes and list boxes answer the same four questions under different message numbers, which
// the callers pass in.
texts items_of(HWND control, UINT count, UINT length, UINT get) {
    texts items;
    for (int index = 0; index < SendMessageW(control, count, 0, 0); ++index) {
        // The length excludes the terminating null. The control writes that null too, and it lands
        // on the one the string already keeps behind its last character.
        std::wstring text(SendMessageW(control, length, index, 0), L'\0');
        SendMessageW(control, get, index, reinterpret_cast<LPARAM>(text.data()));
        items.push_back(text);
    }
    return items;
}

} // namespace

texts choices_of(HWND combo) {
    return items_of(combo, CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT);
}

texts lines_of(HWND list_box) {
    return items_of(list_box, LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT);
}

void choose(HWND dialog, int combo, int index) {
    SendDlgItemMessageW(dialog, combo, CB_SETCURSEL, index, 0);
    // CB_SETCURSEL does not send CBN_SELCHANGE, so the dialog would not learn of the choice
    // without this message.
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(combo, CBN_SELCHANGE), LPARAM(GetDlgItem(dialog, combo)));
}

void select_rows(HWND list, const std::vector<int>& rows) {
    // Index -1 addresses every row, so earlier selections do not add to the new one.
    ListView_SetItemState(list, -1, 0, LVIS_SELECTED);
    for (int row : rows)
        ListView_SetItemState(list, row, LVIS_SELECTED, LVIS_SELECTED);
}

namespace {

std::wstring item_text(HWND tree, HTREEITEM item) {
    // Holds 255 characters and the null; a longer caption is cut.
    wchar_t text[256] = {};
    TVITEMW record{.mask = TVIF_TEXT, .hItem = item, .pszText = text, .cchTextMax = int(std::size(text))};
    TreeView_GetItem(tree, &record);
    return text;
}

// Walks the siblings and descends only into expanded items, so the result is what a user could see
// by scrolling. Each level adds two blanks: a file in a folder under the root has depth 2 and gets
// four.
void add_lines(HWND tree, HTREEITEM first, int depth, texts& lines) {
    for (HTREEITEM item = first; item; item = TreeView_GetNextSibling(tree, item)) {
        lines.push_back(std::wstring(2 * depth, L' ') + item_text(tree, item));
        if (TreeView_GetItemState(tree, item, TVIS_EXPANDED) & TVIS_EXPANDED)
            add_lines(tree, TreeView_GetChild(tree, item), depth + 1, lines);
    }
}

} // namespace

texts tree_lines(HWND tree) {
    texts lines;
    add_lines(tree, TreeView_GetRoot(tree), 0, lines);
    return lines;
}

// Matches one name per level, starting among the root items. For {모든 음악, 봄} it finds the root,
// steps to its first child and moves along the siblings to 봄. An empty list of names yields the
// root.
HTREEITEM tree_item(HWND tree, const texts& names) {
    HTREEITEM item = TreeView_GetRoot(tree);
    for (std::size_t level = 0; level < names.size(); ++level) {
        while (item && item_text(tree, item) != names[level])
            item = TreeView_GetNextSibling(tree, item);
        // Leaves before descending at the last level, so that item remains the match and not its
        // child.
        if (!item || level + 1 == names.size())
            break;
        item = TreeView_GetChild(tree, item);
    }
    if (!item)
        throw std::runtime_error("the tree has no such item");
    return item;
}

texts paths_in(playlist& list) {
    texts paths;
    for (const list_info* entry : list.get_entries())
        paths.push_back(entry->path);
    return paths;
}

std::wstring clipboard_text(HWND owner) {
    std::wstring text;
    if (!OpenClipboard(owner))
        return text;
    if (const HANDLE block = GetClipboardData(CF_UNICODETEXT))
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(block))) {
            // Copied while the block is locked, because the memory belongs to the clipboard; for
            // the same reason it is unlocked but not freed.
            text = chars;
            GlobalUnlock(block);
        }
    CloseClipboard();
    return text;
}

namespace {

// There is room for one piece of work; setting another replaces it.
std::function<void()> once_scanning;

void CALLBACK when_scanning(HWND, UINT, UINT_PTR timer, DWORD) {
    if (!slow_track_opening)
        return;
    // The timer repeats every 10 ms, so it is stopped before the work runs. Work that handles
    // messages, such as opening a window, could otherwise be started a second time from within
    // itself.
    KillTimer(nullptr, timer);
    once_scanning();
}

} // namespace

// Clears the flag first, since a value left by an earlier scan would set the work off at once. The
// timer belongs to the calling thread, which has to dispatch messages for it to fire.
void when_scan_waits(std::function<void()> work) {
    slow_track_opening = false;
    once_scanning = std::move(work);
    SetTimer(nullptr, 0, 10, when_scanning);
}
