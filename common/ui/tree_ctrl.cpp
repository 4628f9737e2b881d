/*
 * Packs arguments into the structures that tree view messages take, and unpacks the results. The
 * item setters end in the `set_item` that takes a record and the inserters in the `insert_item`
 * that takes a TVINSERTSTRUCTW, while most getters send a record whose mask names the wanted
 * fields. The records live on the stack, which is enough because SendMessage returns only after
 * the message is handled. Nothing about the items is kept here: the control holds it.
 */
#include "common/ui/tree_ctrl.h"

#include <cstring>

namespace {

// The item state holds the index of the state image from bit 12 up.
constexpr int state_image_shift = 12;

TVITEMW item_record(HTREEITEM item, unsigned mask, const wchar_t* text, int image, int selected_image, unsigned state,
                    unsigned state_mask, LPARAM data) {
    // The control heeds only the fields named in `mask`, so callers pass zeros for the rest. The
    // cast is there because the same structure also serves to read text into a buffer; setting and
    // inserting do not write through it.
    return {.mask = mask,
            .hItem = item,
            .state = state,
            .stateMask = state_mask,
            .pszText = const_cast<wchar_t*>(text),
            .iImage = image,
            .iSelectedImage = selected_image,
            .lParam = data};
}

} // namespace

LRESULT tree_ctrl::window_proc(UINT message, WPARAM wparam, LPARAM lparam) {
    // Each message must go on to the old procedure, or the tree would stop working.
    return pass_on(message, wparam, lparam);
}

int tree_ctrl::set_item(HTREEITEM item, unsigned mask, const wchar_t* text, int image, int selected_image,
                        unsigned state, unsigned state_mask, LPARAM data) {
    TVITEMW record = item_record(item, mask, text, image, selected_image, state, state_mask, data);
    return set_item(&record);
}

int tree_ctrl::set_item_image(HTREEITEM item, int image, int selected_image) {
    return set_item(item, TVIF_IMAGE | TVIF_SELECTEDIMAGE, nullptr, image, selected_image, 0, 0, 0);
}

int tree_ctrl::set_item_state(HTREEITEM item, unsigned state, unsigned mask) {
    return set_item(item, TVIF_STATE, nullptr, 0, 0, state, mask, 0);
}

int tree_ctrl::get_item_text(HTREEITEM item, wchar_t* buffer, int length) const {
    TVITEMW record{.mask = TVIF_TEXT, .hItem = item, .pszText = buffer, .cchTextMax = length};
    return get_item(&record);
}

int tree_ctrl::get_item_text(HTREEITEM item, std::wstring& text) const {
    for (int size = 256;; size *= 2) {
        text.assign(size, L'\0');
        const int result = get_item_text(item, text.data(), size);
        text.resize(wcsnlen(text.c_str(), size));
        // Text that fills the buffer may have been cut, so it is read again at twice the size. 255
        // characters fill the first 256 with their terminator and are accepted at 512. A failed
        // read ends the loop at once.
        if (!result || std::ssize(text) < size - 1)
            return result;
    }
}

int tree_ctrl::get_item_image(HTREEITEM item, int& image, int& selected_image) const {
    TVITEMW record{.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE, .hItem = item};
    const int result = get_item(&record);
    // On failure both outputs keep the caller's values.
    if (result) {
        image = record.iImage;
        selected_image = record.iSelectedImage;
    }
    return result;
}

LPARAM tree_ctrl::get_item_data(HTREEITEM item) const {
    TVITEMW record{.mask = TVIF_PARAM, .hItem = item};
    // A result of 0 may mean a failed read as well as a stored 0.
    return get_item(&record) ? record.lParam : 0;
}

int tree_ctrl::item_has_children(HTREEITEM item) const {
    TVITEMW record{.mask = TVIF_CHILDREN, .hItem = item};
    return get_item(&record) ? record.cChildren : 0;
}

int tree_ctrl::get_item_rect(HTREEITEM item, RECT* rect, int text_only) const {
    // The message expects the item's handle at the start of the rectangle that it will fill. After
    // a failure, `rect` therefore holds no usable coordinates.
    std::memcpy(rect, &item, sizeof item);
    return send(TVM_GETITEMRECT, text_only, rect);
}

int tree_ctrl::get_check_state(HTREEITEM item) const {
    // Masked again because the reply may carry other state bits. 0x2000 gives 2 - 1 = 1, 0x1000
    // gives 0, and no state image gives -1.
    const unsigned state = get_item_state(item, TVIS_STATEIMAGEMASK) & TVIS_STATEIMAGEMASK;
    return static_cast<int>(state >> state_image_shift) - 1;
}

int tree_ctrl::set_check_state(HTREEITEM item, int checked) {
    // Image 2 is the ticked box and 1 the empty one; the mask leaves the other state bits alone.
    return set_item_state(item, INDEXTOSTATEIMAGEMASK(checked ? 2 : 1), TVIS_STATEIMAGEMASK);
}

HTREEITEM tree_ctrl::insert_item(unsigned mask, const wchar_t* text, int image, int selected_image, unsigned state,
                                 unsigned state_mask, LPARAM data, HTREEITEM parent, HTREEITEM insert_after) {
    TVINSERTSTRUCTW insertion{.hParent = parent, .hInsertAfter = insert_after};
    // The item handle is null because the control assigns it and returns it.
    insertion.item = item_record(nullptr, mask, text, image, selected_image, state, state_mask, data);
    return insert_item(&insertion);
}

HTREEITEM tree_ctrl::insert_item(const wchar_t* text, int image, int selected_image, HTREEITEM parent,
                                 HTREEITEM insert_after) {
    return insert_item(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, text, image, selected_image, 0, 0, 0, parent,
                       insert_after);
}

HTREEITEM tree_ctrl::insert_item(const wchar_t* text, HTREEITEM parent, HTREEITEM insert_after) {
    return insert_item(TVIF_TEXT, text, 0, 0, 0, 0, 0, parent, insert_after);
}

HTREEITEM tree_ctrl::hit_test(POINT point, unsigned* flags) const {
    TVHITTESTINFO hit{.pt = point};
    const HTREEITEM item = hit_test(&hit);
    // The flags are filled even when no item is hit, and tell where the point lies.
    if (flags)
        *flags = hit.flags;
    return item;
}
