// How the rows look.
#include <algorithm>

#include "common/core/core.h"
#include "common/core/text.h"
#include "common/ui/text_style.h"
#include "common/ui/window.h"
#include "ui/app_settings.h"
#include "ui/playlist/playlist_view.h"
#include "ui/playlist/resource.h"

namespace {

// Draws the rows in place of the control and sets what their layout depends on: icons, fonts and
// column widths. The control asks for custom drawing through reflected notifications, and
// `draw_row` then paints background, time, icon or number, and text from the playlist's current
// entry. Fonts and icons must be loaded before the first paint. A change of font or size alters
// how many rows fit, so both also bring the slider up to date.
constexpr int time_column_width = 40;
constexpr int gap_before_time = 4;
constexpr int gap_after_time = 2;
constexpr UINT cell_format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;

unique_font make_font(const text_style& style) {
    const LOGFONTW description = logfont_of(style, window_dc().get());
    return unique_font(CreateFontIndirectW(&description));
}

int text_width(HDC dc, const std::wstring& text) {
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

} // namespace

void playlist_view::load_icons() {
    const resource_scope own_resources;
    dib both;
    both.create_from_resource(IDB_ROW_ICONS);
    // The bitmap holds two icons of equal height, the playing one above the normal one.
    const int height = both.get_height() / 2;
    playing_icon_ = both.copy(rect_at(0, 0, both.get_width(), height));
    normal_icon_ = both.copy(rect_at(0, height, both.get_width(), height));
}

void playlist_view::apply_settings() {
    constexpr int largest_points = 200;
    const list_look look = list_look::load();
    const int points = parse_int(look.font_points).value_or(0);
    icon_mode = look.icons;
    // Sizes from 1 to 200 are taken; text that is no number counts as 0 and, like -5 or 201, gives
    // the default size.
    set_font(look.font_face.c_str(), points > 0 && points <= largest_points ? points : default_font_points());
}

void playlist_view::set_font(const wchar_t* face, int points) {
    unique_font normal = make_font({.face = face, .points = points});
    // The control uses the font without owning it, so it gets the new one before the assignment
    // below destroys the old.
    send(WM_SETFONT, normal.get(), TRUE);
    normal_font_ = std::move(normal);
    bold_font_ = make_font({.face = face, .points = points, .bold = true});
    sync_scroll_slider();
    invalidate();
}

void playlist_view::place(const RECT& rect) {
    place_window(hwnd, rect);
    set_column_width(0, width_of(rect) - time_column_width);
    set_column_width(1, time_column_width);
    // Marks the view as behind even if the playlist has not changed, so that `catch_up` does its
    // full work for the new page size.
    fall_behind();
    catch_up();
}

LRESULT playlist_view::on_reflected_notify(NMHDR& notification) {
    if (notification.code == LVN_GETDISPINFOW) {
        LVITEMW& cell = reinterpret_cast<NMLVDISPINFOW&>(notification).item;
        // The buffer belongs to the control; longer texts are cut to fit, with the terminating
        // null included in `cchTextMax`.
        if ((cell.mask & LVIF_TEXT) && cell.cchTextMax > 0)
            lstrcpynW(cell.pszText, (cell.iSubItem == 0 ? row_text(cell.iItem) : row_time(cell.iItem)).c_str(),
                      cell.cchTextMax);
        return 0;
    }
    // Letters run commands here; they do not jump to rows.
    if (notification.code == LVN_ODFINDITEMW)
        return -1;
    if (notification.code != static_cast<UINT>(NM_CUSTOMDRAW))
        return 0;
    const auto& drawing = reinterpret_cast<const NMCUSTOMDRAW&>(notification);
    // The control reports single items only if the first stage asks for it.
    if (drawing.dwDrawStage != CDDS_ITEMPREPAINT)
        return drawing.dwDrawStage == CDDS_PREPAINT ? CDRF_NOTIFYITEMDRAW : CDRF_DODEFAULT;
    draw_row(drawing.hdc, static_cast<int>(drawing.dwItemSpec));
    return CDRF_SKIPDEFAULT;
}

void playlist_view::draw_row(HDC dc, int row) {
    const list_info* entry = entry_at(row);
    // LVM_GETITEMRECT reads from `left` which rectangle is wanted, and then overwrites it with the
    // result.
    RECT bounds{.left = LVIR_BOUNDS};
    if (!entry || !send(LVM_GETITEMRECT, row, &bounds))
        return;
    // Without the test for an empty id, an entry with no id would pass for the playing one when
    // nothing plays.
    const bool playing = !playing_track.entry_id.empty() && entry->entry_id == playing_track.entry_id;
    // A virtual list keeps no state but selection and focus; what it answers about any other is arbitrary.
    const bool selected = get_item_state(row, LVIS_SELECTED) != 0;
    dib::fill_solid_rect(dc, bounds, selected ? selection_colour : back_colour);
    // Has to be in place before the time is measured, since `text_width` goes by the font selected
    // in the DC.
    const gdi_selection font(dc, (playing ? bold_font_ : normal_font_).get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, text_colour);

    // A long time, or a large font, takes room from the text before it.
    const std::wstring time = row_time(row);
    bounds.right -= gap_after_time;
    DrawTextW(dc, time.c_str(), -1, &bounds, cell_format | DT_RIGHT);
    // From a right edge of 298, a time 30 pixels wide reserves the usual 40 and the text ends at
    // 258; one of 50 pixels reserves 54, and the text ends at 244.
    bounds.right -= std::max(time_column_width, text_width(dc, time) + gap_before_time);

    std::wstring text = row_text(row);
    if (icon_mode) {
        const dib& icon = playing ? playing_icon_ : normal_icon_;
        // Centres the icon: in a row 20 pixels high, one of 16 starts 2 below the top.
        icon.draw_trans(dc, bounds.left, bounds.top + (height_of(bounds) - icon.get_height()) / 2);
        bounds.left += icon.get_width();
    } else {
        text = format_wide(L" %d. %s", row + 1, text);
    }
    DrawTextW(dc, text.c_str(), -1, &bounds, cell_format);
}
