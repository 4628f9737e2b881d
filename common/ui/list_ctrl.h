#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "common/ui/header_ctrl.h"
#include "common/ui/messages.h"
#include "common/ui/subclass.h"

class bitmap_scroll;

// Turns a list view in report mode into the skinned list. Attach with `init`.
//
// The owner hands the list's NM_CUSTOMDRAW back to it as `msg_reflected_notify`, and its own WM_HSCROLL and WM_VSCROLL
// to `follow_scroll_bar`; `form::attach_list` does all of that. Keys reach the owner as NM_KEYDOWN.
class VUMO_API list_ctrl : public subclass {
public:
    void on_subclass() override;
    LRESULT window_proc(UINT message, WPARAM wparam, LPARAM lparam) override;
    void deinit() override;

    // Scrolls to the position of `bar`. False when that is not one of the list's bars.
    bool follow_scroll_bar(HWND bar);

    // Puts the bars along the list's right and bottom edges, outside it. To be called again after moving the list.
    void place_scroll_bars();

    int get_item_count() const { return send(LVM_GETITEMCOUNT); }
    int get_column_count() const;
    int get_next_item(int start, int flags) const { return send(LVM_GETNEXTITEM, start, MAKELPARAM(flags, 0)); }
    int get_selected_count() const { return send(LVM_GETSELECTEDCOUNT); }
    std::vector<int> get_selected_items() const;

    // Makes a row the only selected one, with the focus and in view.
    void select_only(int item);

    int delete_item(int item) { return send(LVM_DELETEITEM, item); }
    int delete_all_items() { return send(LVM_DELETEALLITEMS); }

    // Each returns the new row's index, or -1.
    int insert_item(const LVITEMW* record) { return send(LVM_INSERTITEMW, 0, record); }
    int insert_item(UINT mask, int item, const wchar_t* text, UINT state, UINT state_mask, int image, LPARAM data);
    int insert_item(int item, const wchar_t* text) { return insert_item(LVIF_TEXT, item, text, 0, 0, 0, 0); }
    int insert_item(int item, const wchar_t* text, int image);

    int get_item_text(int item, int sub, wchar_t* buffer, int length) const;

    // Of any length; empty for a row that does not exist.
    std::wstring get_item_text(int item, int sub) const;

    int set_item(const LVITEMW* record) { return send(LVM_SETITEMW, 0, record); }
    int set_item(int item, int sub, UINT mask, const wchar_t* text, int image, UINT state, UINT state_mask,
                 LPARAM data);
    int set_item_text(int item, int sub, const wchar_t* text) {
        return set_item(item, sub, LVIF_TEXT, text, 0, 0, 0, 0);
    }
    LPARAM get_item_data(int item) const;
    int set_item_data(int item, LPARAM data) { return set_item(item, 0, LVIF_PARAM, nullptr, 0, 0, 0, data); }
    UINT get_item_state(int item, UINT mask) const { return send(LVM_GETITEMSTATE, item, mask); }
    int set_item_state(int item, const LVITEMW* record) { return send(LVM_SETITEMSTATE, item, record); }
    int set_item_state(int item, UINT state, UINT mask);

    int hittest(POINT point, UINT* flags) const;
    int get_top_index() const { return send(LVM_GETTOPINDEX); }
    int set_top_index(int item);
    int get_count_per_page() const { return send(LVM_GETCOUNTPERPAGE); }
    int ensure_visible(int item, int partial_ok) { return send(LVM_ENSUREVISIBLE, item, MAKELPARAM(partial_ok, 0)); }

    int insert_column(int column, const wchar_t* heading, int format = LVCFMT_LEFT, int width = -1, int sub_item = -1);
    int get_column_width(int column) const { return send(LVM_GETCOLUMNWIDTH, column); }
    int set_column_width(int column, int width) { return send(LVM_SETCOLUMNWIDTH, column, MAKELPARAM(width, 0)); }

    COLORREF get_text_color() const { return send(LVM_GETTEXTCOLOR); }
    int set_text_color(COLORREF color) { return send(LVM_SETTEXTCOLOR, 0, color); }
    COLORREF get_text_bkcolor() const { return send(LVM_GETTEXTBKCOLOR); }
    int set_text_bkcolor(COLORREF color) { return send(LVM_SETTEXTBKCOLOR, 0, color); }

    // Orders the rows `low` to `high` (-1 for the last) by the code units of a column. 0 when there is nothing to do.
    int sort_text_items(int column, bool ascending, int low = 0, int high = -1);

    bool sort_on_header_click = false;

    // The owner's bars, which mirror the list's scrolling. A list with neither keeps the system's.
    bitmap_scroll* h_scroll = nullptr;
    bitmap_scroll* v_scroll = nullptr;

    header_ctrl header;

protected:
    // Whether something stands in for the list's own scroll bars.
    virtual bool has_bitmap_bars() const { return h_scroll || v_scroll; }

private:
    void skin_header();
    void on_style_changed(const STYLESTRUCT& styles);
    void on_header_click(const NMHEADERW& click);
    void report_key(WPARAM key) const;
    void ask_for_row_height() const;
    void hide_own_scroll_bars();
    void keep_frame_without_own_bars(WINDOWPOS& position);
    void scroll_by_wheel(int distance);
    void update_scroll_bars();
    LRESULT on_reflected_notify(NMHDR& notification) const;
    void draw_cell(HDC dc, int item, int column) const;
    RECT cell_rect(int item, int column) const;

    int sort_column_ = -1;
    bool sort_ascending_ = true;
    bool hiding_scroll_bars_ = false;
    int wheel_remainder_ = 0;
};
