/*
 * Finds a page of the options dialog by its tree label and returns the child dialog that shows it.
 */
#include "tests/ui/options/options_support.h"

HWND open_options::show(std::wstring_view label) const {
    const HWND tree = GetDlgItem(dialog, IDC_OPTIONS_TREE);
    // The walk passes over the children of collapsed items, so a label under one ends in the
    // exception.
    for (HTREEITEM item = TreeView_GetRoot(tree); item; item = TreeView_GetNextVisible(tree, item)) {
        wchar_t text[64] = {};
        TVITEMW query{.mask = TVIF_TEXT, .hItem = item, .pszText = text, .cchTextMax = std::size(text)};
        if (TreeView_GetItem(tree, &query) && text == label) {
            TreeView_SelectItem(tree, item);
            return page();
        }
    }
    throw std::runtime_error("the tree has no such label");
}

HWND open_options::page() const {
    return page_in(dialog);
}

HWND page_in(HWND window) {
    return FindWindowExW(window, nullptr, L"#32770", nullptr);
}
