#include "common/ui/list_ctrl.h"

#include <algorithm>

#include "common/core/core.h"
#include "common/ui/bitmap_scroll.h"
#include "common/ui/list_sort.h"
#include "common/ui/window.h"

namespace {

constexpr int header_height = 16;
constexpr COLORREF selection_color = RGB(132, 255, 0);
constexpr int text_inset = 5;
// Between a row's check box and its text.
constexpr int check_box_gap = 5;
constexpr DWORD own_scroll_bars = WS_HSCROLL | WS_VSCROLL;

void mirror(bitmap_scroll* bar, int last, int pos) {
    if (!bar)
        return;
    bar->set_range(0, std::max(0, last));
    if (!bar->is_lbutton_down() && bar->get_pos() != pos)
        bar->set_pos(pos);
}

// Returns what is left of the cell for its text.
RECT draw_check_box(HDC dc, const RECT& cell, UINT state) {
    const int left = cell.left + 2;
    RECT box = rect_at(left, cell.top, height_of(cell), height_of(cell));
    InflateRect(&box, -2, -2);
    const bool checked = (state & LVIS_STATEIMAGEMASK) != INDEXTOSTATEIMAGEMASK(1);
    DrawFrameControl(dc, &box, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_FLAT | (checked ? DFCS_CHECKED : 0));
    // The box grows with the row's height, at larger text sizes too, and the text keeps clear of it.
    return {box.right + check_box_gap, cell.top, cell.right - text_inset, cell.bottom};
}

UINT text_alignment(int column_format) {
    switch (column_format & LVCFMT_JUSTIFYMASK) {
    case LVCFMT_CENTER:
        return DT_CENTER;
    case LVCFMT_RIGHT:
        return DT_RIGHT;
    default:
        return DT_LEFT;
    }
}

} // namespace

void list_ctrl::on_subclass() {
    constexpr DWORD added = LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP | LVS_EX_DOUBLEBUFFER;
    send(LVM_SETEXTENDEDLISTVIEWSTYLE, added, added);
    if (!(window_style(hwnd) & LVS_NOCOLUMNHEADER))
        skin_header();
    send(LVM_SETBKCOLOR, 0, white_color);
    set_text_bkcolor(white_color);
    sort_column_ = -1;
    sort_ascending_ = true;
}

void list_ctrl::deinit() {
    header.deinit();
    subclass::deinit();
}

LRESULT list_ctrl::window_proc(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_PAINT:
        pass_on(message, wparam, lparam);
        update_scroll_bars();
        return 0;
    case WM_WINDOWPOSCHANGING:
        keep_frame_without_own_bars(*reinterpret_cast<WINDOWPOS*>(lparam));
        break;
    case WM_NCCALCSIZE:
        hide_own_scroll_bars();
        break;
    case WM_STYLECHANGING:
    case WM_STYLECHANGED:
        if (hiding_scroll_bars_)
            return 0;
        if (message == WM_STYLECHANGED && static_cast<int>(wparam) == GWL_STYLE) {
            // The list may make its header only now.
            const LRESULT result = pass_on(message, wparam, lparam);
            on_style_changed(*reinterpret_cast<const STYLESTRUCT*>(lparam));
            return result;
        }
        break;
    case WM_SETFONT:
        ask_for_row_height();
        break;
    case WM_KEYDOWN:
        report_key(wparam);
        break;
    case WM_MOUSEWHEEL:
        if (!has_bitmap_bars())
            break;
        scroll_by_wheel(GET_WHEEL_DELTA_WPARAM(wparam));
        return 0;
    case WM_NOTIFY: {
        const UINT code = reinterpret_cast<const NMHDR*>(lparam)->code;
        if (code != HDN_ITEMCLICKW && code != HDN_ITEMCLICKA)
            break;
        on_header_click(*reinterpret_cast<const NMHEADERW*>(lparam));
        return 0;
    }
    case msg_reflected_notify:
        return on_reflected_notify(*reinterpret_cast<NMHDR*>(lparam));
    }
    return pass_on(message, wparam, lparam);
}

void list_ctrl::skin_header() {
    const resource_scope resources(core::get_common_instance());
    header.init(send<HWND>(LVM_GETHEADER), header_height, bitmap_button_normal, bitmap_button_over, bitmap_button_down);

    // A new font makes the list lay its header out again.
    pass_on(WM_SETFONT, send<WPARAM>(WM_GETFONT), TRUE);
}

void list_ctrl::on_style_changed(const STYLESTRUCT& styles) {
    if (styles.styleNew & LVS_NOCOLUMNHEADER)
        header.deinit();
    else if (!header.subclassed)
        skin_header();
}

void list_ctrl::on_header_click(const NMHEADERW& click) {
    if (!sort_on_header_click || click.iButton != 0)
        return;
    sort_ascending_ = click.iItem != sort_column_ || !sort_ascending_;
    sort_column_ = click.iItem;
    list_sort(this, sort_column_).sort(sort_ascending_, list_sort::sort_text);
}

void list_ctrl::report_key(WPARAM key) const {
    const auto id = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd));
    NMKEY notification{.hdr = {hwnd, id, static_cast<UINT>(NM_KEYDOWN)}, .nVKey = static_cast<UINT>(key)};
    SendMessageW(GetParent(hwnd), WM_NOTIFY, id, reinterpret_cast<LPARAM>(&notification));
}

// An owner-drawn list measures its rows again only when it believes that it has been resized.
void list_ctrl::ask_for_row_height() const {
    const RECT rect = screen_rect_of(hwnd);
    WINDOWPOS position{.hwnd = hwnd,
                       .cx = width_of(rect),
                       .cy = height_of(rect),
                       .flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER};
    send(WM_WINDOWPOSCHANGED, 0, &position);
}

// The list brings its bars back whenever its contents change, and would do so again on hearing of the new style.
void list_ctrl::hide_own_scroll_bars() {
    if (!has_bitmap_bars() || !(window_style(hwnd) & own_scroll_bars))
        return;
    hiding_scroll_bars_ = true;
    change_style(hwnd, own_scroll_bars, 0);
    hiding_scroll_bars_ = false;
}

// Showing a bar, the list lays out its frame again; once the bar is hidden once more that frame is the one it has, and
// laying it out would only draw it again.
void list_ctrl::keep_frame_without_own_bars(WINDOWPOS& position) {
    constexpr UINT kept_place = SWP_NOSIZE | SWP_NOMOVE | SWP_FRAMECHANGED;
    if ((position.flags & kept_place) != kept_place || !has_bitmap_bars() || !(window_style(hwnd) & own_scroll_bars))
        return;
    hide_own_scroll_bars();
    RECT frame = screen_rect_of(hwnd);
    pass_on(WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&frame));
    const RECT client = client_rect_of(hwnd);
    if (width_of(frame) == client.right && height_of(frame) == client.bottom)
        position.flags &= ~SWP_FRAMECHANGED;
}

// A list that shows no bar of its own ignores the wheel.
void list_ctrl::scroll_by_wheel(int distance) {
    UINT rows_per_notch = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &rows_per_notch, 0);
    const int step = static_cast<int>(std::min<UINT>(rows_per_notch, std::max(1, get_count_per_page())));
    wheel_remainder_ += distance * step;
    set_top_index(get_top_index() - wheel_remainder_ / WHEEL_DELTA);
    wheel_remainder_ %= WHEEL_DELTA;
}

void list_ctrl::update_scroll_bars() {
    int total_width = 0;
    for (int column = get_column_count(); column-- > 0;)
        total_width += get_column_width(column);
    mirror(h_scroll, total_width - client_rect_of(hwnd).right, GetScrollPos(hwnd, SB_HORZ));
    mirror(v_scroll, get_item_count() - get_count_per_page(), get_top_index());
}

bool list_ctrl::follow_scroll_bar(HWND bar) {
    if (v_scroll && bar == v_scroll->hwnd)
        set_top_index(v_scroll->get_pos());
    else if (h_scroll && bar == h_scroll->hwnd)
        send(LVM_SCROLL, h_scroll->get_pos() - GetScrollPos(hwnd, SB_HORZ), 0);
    else
        return false;
    return true;
}

void list_ctrl::place_scroll_bars() {
    const RECT list = child_rect_of(hwnd);
    if (v_scroll)
        place_window(v_scroll->hwnd,
                     rect_at(list.right, list.top, width_of(screen_rect_of(v_scroll->hwnd)), height_of(list)));
    if (h_scroll)
        place_window(h_scroll->hwnd,
                     rect_at(list.left, list.bottom, width_of(list), height_of(screen_rect_of(h_scroll->hwnd))));
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT list_ctrl::on_reflected_notify(NMHDR& notification) const {
    if (notification.code != static_cast<UINT>(NM_CUSTOMDRAW))
        return notification.code != LVN_INSERTITEM && notification.code != LVN_DELETEITEM;

    const auto& drawing = reinterpret_cast<const NMLVCUSTOMDRAW&>(notification);
    switch (drawing.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT:
        return CDRF_NOTIFYSUBITEMDRAW;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
        draw_cell(drawing.nmcd.hdc, static_cast<int>(drawing.nmcd.dwItemSpec), drawing.iSubItem);
        return CDRF_SKIPDEFAULT;
    default:
        return CDRF_DODEFAULT;
    }
}

void list_ctrl::draw_cell(HDC dc, int item, int column) const {
    const RECT cell = cell_rect(item, column);
    if (IsRectEmpty(&cell))
        return;
    const UINT state = get_item_state(item, LVIS_SELECTED | LVIS_DROPHILITED | LVIS_STATEIMAGEMASK);
    dib::fill_solid_rect(dc, cell, state & (LVIS_SELECTED | LVIS_DROPHILITED) ? selection_color : white_color);

    RECT text{cell.left + text_inset, cell.top, cell.right - text_inset, cell.bottom};
    if (column == 0 && (send(LVM_GETEXTENDEDLISTVIEWSTYLE) & LVS_EX_CHECKBOXES))
        text = draw_check_box(dc, cell, state);
    LVCOLUMNW heading{.mask = LVCF_FMT};
    send(LVM_GETCOLUMNW, column, &heading);
    if (IsRectEmpty(&text))
        return;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, black_color);
    DrawTextW(dc, get_item_text(item, column).c_str(), -1, &text,
              text_alignment(heading.fmt) | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
}

RECT list_ctrl::cell_rect(int item, int column) const {
    RECT rect{.left = LVIR_BOUNDS, .top = column};
    if (!send(LVM_GETSUBITEMRECT, item, &rect))
        return {};
    const bool is_whole_row = column == 0;
    if (is_whole_row)
        rect.right = rect.left + get_column_width(0);
    return rect;
}
