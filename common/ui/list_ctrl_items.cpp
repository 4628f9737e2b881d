// The rows and columns of list_ctrl.
#include "common/ui/list_ctrl.h"

#include <algorithm>

#include "common/ui/window.h"

namespace {

constexpr UINT row_state_mask =
    LVIS_FOCUSED | LVIS_SELECTED | LVIS_CUT | LVIS_DROPHILITED | LVIS_OVERLAYMASK | LVIS_STATEIMAGEMASK;

LVITEMW item_record(int item, int sub, UINT mask, const wchar_t* text, int image, UINT state, UINT state_mask,
                    LPARAM data) {
    return {.mask = mask,
            .iItem = item,
            .iSubItem = sub,
            .state = state,
            .stateMask = state_mask,
            .pszText = const_cast<wchar_t*>(text),
            .iImage = image,
            .lParam = data};
}

struct row_contents {
    LVITEMW record;
    std::vector<std::wstring> texts;
};

} // namespace

int list_ctrl::get_column_count() const {
    // A list without a visible header may have no header window to ask.
    LVCOLUMNW heading{.mask = LVCF_FMT};
    int count = 0;
    while (send(LVM_GETCOLUMNW, count, &heading))
        ++count;
    return count;
}

std::vector<int> list_ctrl::get_selected_items() const {
    std::vector<int> items;
    for (int item = -1; (item = get_next_item(item, LVNI_SELECTED)) >= 0;)
        items.push_back(item);
    return items;
}

void list_ctrl::select_only(int item) {
    constexpr int every_item = -1;
    set_item_state(every_item, 0, LVIS_SELECTED);
    if (item < 0)
        return;
    set_item_state(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ensure_visible(item, false);
}

int list_ctrl::insert_item(UINT mask, int item, const wchar_t* text, UINT state, UINT state_mask, int image,
                           LPARAM data) {
    const LVITEMW record = item_record(item, 0, mask, text, image, state, state_mask, data);
    return insert_item(&record);
}

int list_ctrl::insert_item(int item, const wchar_t* text, int image) {
    return insert_item(LVIF_TEXT | LVIF_IMAGE, item, text, 0, 0, image, 0);
}

int list_ctrl::get_item_text(int item, int sub, wchar_t* buffer, int length) const {
    LVITEMW record{.iSubItem = sub, .pszText = buffer, .cchTextMax = length};
    return send(LVM_GETITEMTEXTW, item, &record);
}

std::wstring list_ctrl::get_item_text(int item, int sub) const {
    for (int size = 256;; size *= 2) {
        std::wstring text(size, L'\0');
        const int length = get_item_text(item, sub, text.data(), size);
        if (length < size - 1)
            return text.c_str();
    }
}

int list_ctrl::set_item(int item, int sub, UINT mask, const wchar_t* text, int image, UINT state, UINT state_mask,
                        LPARAM data) {
    const LVITEMW record = item_record(item, sub, mask, text, image, state, state_mask, data);
    return set_item(&record);
}

LPARAM list_ctrl::get_item_data(int item) const {
    LVITEMW record{.mask = LVIF_PARAM, .iItem = item};
    return send(LVM_GETITEMW, 0, &record) ? record.lParam : 0;
}

int list_ctrl::set_item_state(int item, UINT state, UINT mask) {
    const LVITEMW record{.state = state, .stateMask = mask};
    return set_item_state(item, &record);
}

int list_ctrl::hittest(POINT point, UINT* flags) const {
    LVHITTESTINFO hit{.pt = point};
    const int item = send(LVM_HITTEST, 0, &hit);
    if (flags)
        *flags = hit.flags;
    return item;
}

int list_ctrl::set_top_index(int item) {
    RECT row{.left = LVIR_BOUNDS};
    if (!send(LVM_GETITEMRECT, 0, &row))
        return FALSE;
    return send(LVM_SCROLL, 0, (std::clamp(item, 0, get_item_count()) - get_top_index()) * height_of(row));
}

int list_ctrl::insert_column(int column, const wchar_t* heading, int format, int width, int sub_item) {
    const UINT mask = LVCF_FMT | LVCF_TEXT | (width != -1 ? LVCF_WIDTH : 0) | (sub_item != -1 ? LVCF_SUBITEM : 0);
    const LVCOLUMNW record{
        .mask = mask, .fmt = format, .cx = width, .pszText = const_cast<wchar_t*>(heading), .iSubItem = sub_item};
    return send(LVM_INSERTCOLUMNW, column, &record);
}

int list_ctrl::sort_text_items(int column, bool ascending, int low, int high) {
    const int column_count = get_column_count();
    if (high == -1 || high >= get_item_count())
        high = get_item_count() - 1;
    if (column < 0 || column >= column_count || low < 0 || high <= low)
        return 0;

    std::vector<row_contents> rows;
    for (int item = low; item <= high; ++item) {
        row_contents& row = rows.emplace_back();
        row.record = {.mask = LVIF_IMAGE | LVIF_PARAM | LVIF_STATE, .iItem = item, .stateMask = row_state_mask};
        send(LVM_GETITEMW, 0, &row.record);
        for (int sub = 0; sub < column_count; ++sub)
            row.texts.push_back(get_item_text(item, sub));
    }
    std::ranges::stable_sort(rows, [=](const row_contents& a, const row_contents& b) {
        return ascending ? a.texts[column] < b.texts[column] : b.texts[column] < a.texts[column];
    });
    for (int item = low; row_contents & row : rows) {
        row.record.iItem = item;
        set_item(&row.record);
        for (int sub = 0; sub < column_count; ++sub)
            set_item_text(item, sub, row.texts[sub].c_str());
        ++item;
    }
    return 1;
}
