/*
 * Shows names and their keys in a list view that it does not own; attach must come first, since
 * the other methods use the pointer it stores.
 */
#include "common/services/key_list.h"

#include "common/ui/window.h"

void key_list::attach(list_ctrl& list) {
    list_ = &list;
    ListView_SetExtendedListViewStyleEx(list.hwnd, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    const int third = width_of(client_rect_of(list.hwnd)) / 3;
    list.insert_column(0, L"동작", LVCFMT_LEFT, 2 * third);
    list.insert_column(key_column, L"키", LVCFMT_LEFT, third);
}

void key_list::append(const std::wstring& name, const std::wstring& key) {
    // The insertion returns the new row's index, which set_key needs.
    set_key(list_->insert_item(list_->get_item_count(), name.c_str()), key);
}

std::optional<int> key_list::selected_row() const {
    const int row = list_->get_next_item(-1, LVNI_SELECTED);
    return row >= 0 ? std::optional(row) : std::nullopt;
}
