/*
 * Drives dialogs from the thread that owns them, by window messages and control ids, and reads
 * back what their controls hold. The measuring functions at the end lay a control's text out again
 * in the control's own font and compare the result with its client area. They pass controls of
 * kinds they do not judge, so a caller can run them over all children of a dialog.
 */
#include "tests/ui/dialogs/dialog_support.h"

#include "common/core/text.h"
#include "contracts/menu_manager.h"

void run(menu_command command) {
    first_component<menu_manager>()->run_command(static_cast<int>(command), {});
}

HWND open_dialog(menu_command command, const wchar_t* title) {
    run(command);
    const HWND dialog = kit::wait_for_window([&](HWND window) { return kit::title_of(window) == title; });
    kit::activate(dialog);
    return dialog;
}

bool wait_until_closed(HWND window) {
    return kit::wait_until([&] { return !IsWindow(window); });
}

std::wstring text_of(HWND dialog, int id) {
    return window_text(GetDlgItem(dialog, id));
}

void set_text(HWND dialog, int id, const std::wstring& text) {
    SetDlgItemTextW(dialog, id, text.c_str());
}

bool is_ticked(HWND dialog, int id) {
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

// Auto check boxes and radio buttons change their own state on BM_CLICK and then notify the
// dialog. Other ids go to the dialog as a bare WM_COMMAND, whose zero high word means BN_CLICKED;
// this also works for a command id that has no control.
void press(HWND dialog, int id) {
    const HWND control = GetDlgItem(dialog, id);
    const DWORD type = window_style(control) & BS_TYPEMASK;
    if (control && (type == BS_AUTOCHECKBOX || type == BS_AUTORADIOBUTTON))
        SendMessageW(control, BM_CLICK, 0, 0);
    else
        SendMessageW(dialog, WM_COMMAND, id, reinterpret_cast<LPARAM>(control));
}

texts column_of(HWND list, int column) {
    texts cells;
    for (int row = 0; row < ListView_GetItemCount(list); ++row) {
        wchar_t cell[256] = {};
        ListView_GetItemText(list, row, column, cell, static_cast<int>(std::size(cell)));
        cells.push_back(cell);
    }
    return cells;
}

void select_row(HWND list, int row) {
    // Index -1 addresses all rows, so the old selection is gone before the new row is set.
    ListView_SetItemState(list, -1, 0, LVIS_SELECTED);
    ListView_SetItemState(list, row, LVIS_SELECTED, LVIS_SELECTED);
}

namespace {

// As wide as the box and the gap before the text of a check box or radio button.
constexpr int toggle_box_width = 16;

bool is_label(HWND control) {
    return has_window_class(control, L"Static");
}

SIZE room_for_text(HWND control) {
    const RECT client = client_rect_of(control);
    const DWORD type = window_style(control) & BS_TYPEMASK;
    // Static styles use the same low bits for other meanings, so labels are ruled out before the
    // button type is read.
    const bool has_box = !is_label(control) && type >= BS_CHECKBOX && type <= BS_AUTORADIOBUTTON;
    return {client.right - (has_box ? toggle_box_width : 0), client.bottom};
}

} // namespace

bool breaks_lines_only_at_spaces(HWND control) {
    const std::wstring text = window_text(control);
    // SS_LEFT, SS_CENTER and SS_RIGHT are 0 to 2, the label types that wrap their text.
    if (text.empty() || !is_label(control) || (window_style(control) & SS_TYPEMASK) > SS_RIGHT)
        return true;
    const SIZE room = room_for_text(control);
    const HDC dc = GetDC(control);
    SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    bool only_at_spaces = true;
    for (std::wstring_view line : split(text, L'\n')) {
        // DT_CALCRECT on a single line widens the rectangle to the text: in a label 100 wide, a
        // line of 130 gives right = 130 and fails if it has a space.
        RECT needed{0, 0, room.cx, 0};
        DrawTextW(dc, line.data(), int(line.size()), &needed, DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS);
        only_at_spaces &= needed.right <= room.cx || line.find(L' ') == line.npos;
    }
    ReleaseDC(control, dc);
    return only_at_spaces;
}

bool shows_its_choices_whole(HWND control) {
    COMBOBOXINFO parts{.cbSize = sizeof parts};
    // The low two bits hold the combo box type, and CBS_DROPDOWNLIST is 3, both bits set.
    if (!has_window_class(control, L"ComboBox") || (window_style(control) & 3) != CBS_DROPDOWNLIST ||
        !GetComboBoxInfo(control, &parts))
        return true;
    const HDC dc = GetDC(control);
    SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    bool whole = true;
    for (int index = 0; index < SendMessageW(control, CB_GETCOUNT, 0, 0); ++index) {
        // The length leaves out the terminating null, which CB_GETLBTEXT writes over the string's
        // own terminator.
        std::wstring choice(std::size_t(SendMessageW(control, CB_GETLBTEXTLEN, index, 0)), L'\0');
        SendMessageW(control, CB_GETLBTEXT, index, LPARAM(choice.data()));
        SIZE size{};
        GetTextExtentPoint32W(dc, choice.c_str(), int(choice.size()), &size);
        // The system leaves a few pixels on either side of the text.
        whole &= size.cx + 6 <= parts.rcButton.left - parts.rcItem.left;
    }
    ReleaseDC(control, dc);
    return whole;
}

bool shows_its_whole_text(HWND control) {
    const std::wstring text = window_text(control);
    if (text.empty() || !(is_label(control) || has_window_class(control, L"Button")))
        return true;
    const SIZE room = room_for_text(control);
    // For a label the height grows as lines wrap, and the width grows only for a word that does
    // not fit; for a button the width grows. Both sides are therefore compared at the end.
    RECT needed{0, 0, room.cx, 0};
    const HDC dc = GetDC(control);
    SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    DrawTextW(dc, text.c_str(), -1, &needed, DT_CALCRECT | (is_label(control) ? DT_WORDBREAK : DT_SINGLELINE));
    ReleaseDC(control, dc);
    return needed.right <= room.cx && needed.bottom <= room.cy;
}
