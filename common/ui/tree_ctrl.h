/*
 * Wraps each tree view message in a typed call through `send`, which casts the arguments and the
 * result. The short forms build on a few general ones: `set_item`, `insert_item`, `get_next_item`
 * and `select`. The object stores nothing of its own beyond what `subclass` holds, so every call
 * asks or changes the live control and needs an attached window. Failure comes back as the
 * control's own 0 or null; nothing throws on it.
 */
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>

#include "common/ui/subclass.h"

// The messages of a standard tree view as member functions. Attach with `init`.
class VUMO_API tree_ctrl : public subclass {
public:
    // The base class demands this override, but there is no state to set up on attaching.
    void on_subclass() override {}
    LRESULT window_proc(UINT message, WPARAM wparam, LPARAM lparam) override;

    unsigned get_count() const { return send(TVM_GETCOUNT); }
    unsigned get_indent() const { return send(TVM_GETINDENT); }
    void set_indent(unsigned indent) { send(TVM_SETINDENT, indent); }
    HIMAGELIST get_image_list(unsigned type) const { return send<HIMAGELIST>(TVM_GETIMAGELIST, type); }
    // The message takes the type first and the list second, the reverse of this signature. The
    // previous list is returned, and the tree does not destroy it: whoever made a list must free
    // it.
    HIMAGELIST set_image_list(HIMAGELIST list, int type) { return send<HIMAGELIST>(TVM_SETIMAGELIST, type, list); }
    // Setting a null list detaches the current one, which is returned so that the caller can free
    // it.
    HIMAGELIST remove_image_list(int type) { return set_image_list(nullptr, type); }
    // Null unless a label is being edited.
    HWND get_edit_control() const { return send<HWND>(TVM_GETEDITCONTROL); }
    unsigned get_visible_count() const { return send(TVM_GETVISIBLECOUNT); }
    HWND get_tooltips() const { return send<HWND>(TVM_GETTOOLTIPS); }
    HWND set_tooltips(HWND tooltips) { return send<HWND>(TVM_SETTOOLTIPS, tooltips); }
    // No buffer size is sent, so the caller must provide enough room. A null buffer asks for the
    // length alone.
    int get_isearch_string(wchar_t* buffer) const { return send(TVM_GETISEARCHSTRINGW, 0, buffer); }
    // The control answers -1 while it uses the system's colour, which arrives here as 0xFFFFFFFF
    // and is not a colour to draw with.
    COLORREF get_bkcolor() const { return send(TVM_GETBKCOLOR); }
    COLORREF get_insert_mark_color() const { return send(TVM_GETINSERTMARKCOLOR); }
    COLORREF get_text_color() const { return send(TVM_GETTEXTCOLOR); }
    COLORREF get_line_color() const { return send(TVM_GETLINECOLOR); }
    // The colour setters return the previous colour. Passing 0xFFFFFFFF here goes back to the
    // system's colour.
    COLORREF set_bkcolor(COLORREF color) { return send(TVM_SETBKCOLOR, 0, color); }
    COLORREF set_insert_mark_color(COLORREF color) { return send(TVM_SETINSERTMARKCOLOR, 0, color); }
    COLORREF set_text_color(COLORREF color) { return send(TVM_SETTEXTCOLOR, 0, color); }
    COLORREF set_line_color(COLORREF color) { return send(TVM_SETLINECOLOR, 0, color); }
    int get_item_height() const { return send(TVM_GETITEMHEIGHT); }
    int set_item_height(int height) { return send(TVM_SETITEMHEIGHT, height); }
    int get_scroll_time() const { return send(TVM_GETSCROLLTIME); }
    int set_scroll_time(int time) { return send(TVM_SETSCROLLTIME, time); }
    int get_unicode_format() const { return send(CCM_GETUNICODEFORMAT); }
    int set_unicode_format(int unicode) { return send(CCM_SETUNICODEFORMAT, unicode); }

    // The caller fills in `mask` and `hItem` first; for text, also the buffer and its length.
    int get_item(TVITEMW* item) const { return send(TVM_GETITEMW, 0, item); }
    // The extended record starts with the same fields as the plain one, so one message serves
    // both; bits in `mask` tell the control which of the extra fields count.
    int get_item(TVITEMEXW* item) const { return send(TVM_GETITEMW, 0, item); }
    int set_item(TVITEMW* item) { return send(TVM_SETITEMW, 0, item); }
    int set_item(TVITEMEXW* item) { return send(TVM_SETITEMW, 0, item); }
    int set_item(HTREEITEM item, unsigned mask, const wchar_t* text, int image, int selected_image, unsigned state,
                 unsigned state_mask, LPARAM data);
    // The mask names the text alone, so the zeros after it change nothing in the item.
    int set_item_text(HTREEITEM item, const wchar_t* text) { return set_item(item, TVIF_TEXT, text, 0, 0, 0, 0, 0); }
    int set_item_image(HTREEITEM item, int image, int selected_image);
    // Only the state bits in `mask` change; the others keep their values.
    int set_item_state(HTREEITEM item, unsigned state, unsigned mask);
    int set_item_data(HTREEITEM item, LPARAM data) { return set_item(item, TVIF_PARAM, nullptr, 0, 0, 0, 0, data); }
    int get_item_text(HTREEITEM item, wchar_t* buffer, int length) const;
    int get_item_text(HTREEITEM item, std::wstring& text) const;
    int get_item_image(HTREEITEM item, int& image, int& selected_image) const;
    // Here the item travels in the first parameter and the mask in the second, unlike most of the
    // item messages. The result may hold bits outside the mask, so callers should mask it again.
    unsigned get_item_state(HTREEITEM item, unsigned mask) const { return send(TVM_GETITEMSTATE, item, mask); }
    LPARAM get_item_data(HTREEITEM item) const;
    int item_has_children(HTREEITEM item) const;
    int get_item_rect(HTREEITEM item, RECT* rect, int text_only) const;

    // 0 unchecked, 1 checked, -1 without a check box.
    int get_check_state(HTREEITEM item) const;
    int set_check_state(HTREEITEM item, int checked);

    // The other overloads end here. Null means that nothing was inserted.
    HTREEITEM insert_item(TVINSERTSTRUCTW* insertion) { return send<HTREEITEM>(TVM_INSERTITEMW, 0, insertion); }
    HTREEITEM insert_item(unsigned mask, const wchar_t* text, int image, int selected_image, unsigned state,
                          unsigned state_mask, LPARAM data, HTREEITEM parent, HTREEITEM insert_after);
    HTREEITEM insert_item(const wchar_t* text, int image, int selected_image, HTREEITEM parent, HTREEITEM insert_after);
    // By default the item goes to the top level, after its last sibling.
    HTREEITEM insert_item(const wchar_t* text, HTREEITEM parent = TVI_ROOT, HTREEITEM insert_after = TVI_LAST);
    // The item's descendants go with it, and their handles must not be used afterwards.
    int delete_item(HTREEITEM item) { return send(TVM_DELETEITEM, 0, item); }
    // TVI_ROOT stands for the invisible parent of the top-level items, so deleting it empties the
    // tree.
    int delete_all_items() { return delete_item(TVI_ROOT); }
    int expand(HTREEITEM item, unsigned code) { return send(TVM_EXPAND, code, item); }

    // `code` names the relation to follow from `item`. Null means that there is no such item,
    // which ends a walk: take `get_child_item`, then `get_next_sibling_item` until it gives null.
    HTREEITEM get_next_item(HTREEITEM item, unsigned code) const {
        return send<HTREEITEM>(TVM_GETNEXTITEM, code, item);
    }
    // Gives the first top-level item; the others are its next siblings. Relations that belong to
    // the whole tree need no starting item, hence the null.
    HTREEITEM get_root_item() const { return get_next_item(nullptr, TVGN_ROOT); }
    HTREEITEM get_child_item(HTREEITEM item) const { return get_next_item(item, TVGN_CHILD); }
    HTREEITEM get_next_sibling_item(HTREEITEM item) const { return get_next_item(item, TVGN_NEXT); }
    HTREEITEM get_prev_sibling_item(HTREEITEM item) const { return get_next_item(item, TVGN_PREVIOUS); }
    HTREEITEM get_parent_item(HTREEITEM item) const { return get_next_item(item, TVGN_PARENT); }
    HTREEITEM get_first_visible_item() const { return get_next_item(nullptr, TVGN_FIRSTVISIBLE); }
    HTREEITEM get_next_visible_item(HTREEITEM item) const { return get_next_item(item, TVGN_NEXTVISIBLE); }
    HTREEITEM get_prev_visible_item(HTREEITEM item) const { return get_next_item(item, TVGN_PREVIOUSVISIBLE); }
    HTREEITEM get_drop_hilight_item() const { return get_next_item(nullptr, TVGN_DROPHILITE); }
    HTREEITEM get_selected_item() const { return get_next_item(nullptr, TVGN_CARET); }

    // `code` decides what happens to the item: it becomes the selection, the drop highlight or the
    // top visible row. A null item clears the selection or the highlight.
    int select(HTREEITEM item, unsigned code) { return send(TVM_SELECTITEM, code, item); }
    int select_item(HTREEITEM item) { return select(item, TVGN_CARET); }
    int select_drop_target(HTREEITEM item) { return select(item, TVGN_DROPHILITE); }
    int select_set_first_visible(HTREEITEM item) { return select(item, TVGN_FIRSTVISIBLE); }
    // The returned edit control lives only as long as the editing does, so its handle should not
    // be stored.
    HWND edit_label(HTREEITEM item) { return send<HWND>(TVM_EDITLABELW, 0, item); }
    // Nonzero drops what was typed; zero keeps it.
    int end_edit_label_now(int cancel) { return send(TVM_ENDEDITLABELNOW, cancel); }
    // The control also writes the item and the flags into `hit`. The point is in client
    // coordinates, not screen ones.
    HTREEITEM hit_test(TVHITTESTINFO* hit) const { return send<HTREEITEM>(TVM_HITTEST, 0, hit); }
    HTREEITEM hit_test(POINT point, unsigned* flags) const;
    int sort_children(HTREEITEM item, int recurse) { return send(TVM_SORTCHILDREN, recurse, item); }
    // The callback in `sort` is given the two items' data values, not their handles, so each item
    // needs data that it can be compared by.
    int sort_children_cb(TVSORTCB* sort, int recurse) { return send(TVM_SORTCHILDRENCB, recurse, sort); }
    int ensure_visible(HTREEITEM item) { return send(TVM_ENSUREVISIBLE, 0, item); }
    // The caller owns the new image list and must destroy it after the drag.
    HIMAGELIST create_drag_image(HTREEITEM item) { return send<HIMAGELIST>(TVM_CREATEDRAGIMAGE, 0, item); }
    // Nonzero `after` puts the mark behind the item, zero before it. A null item removes the mark,
    // as `remove_insert_mark` does.
    int set_insert_mark(HTREEITEM item, int after) { return send(TVM_SETINSERTMARK, after, item); }
    int remove_insert_mark() { return set_insert_mark(nullptr, 0); }
};
