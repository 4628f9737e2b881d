#include "common/ui/staticx.h"

#include <uxtheme.h>

#include "common/ui/control_art.h"
#include "common/ui/text_style.h"
#include "common/ui/window.h"

void staticx::init(HWND window, const wchar_t* face_name, int font_size, bool bold, COLORREF text_color,
                   bool transparent, COLORREF back_color) {
    subclass::init(window);
    if (!subclassed)
        return;
    text_color_ = text_color;
    back_color_ = back_color;
    back_brush_.reset(transparent ? nullptr : CreateSolidBrush(back_color));

    // Themed controls ignore the text colour that they are given. Wine takes an empty name for no request at all, which
    // suits its check boxes, since they do follow the colour; its group boxes need a name that no theme has.
    const wchar_t* no_theme = (window_style(hwnd) & BS_TYPEMASK) == BS_GROUPBOX ? L" " : L"";
    SetWindowTheme(hwnd, no_theme, no_theme);
    const LOGFONTW font = logfont_of({.face = face_name, .points = font_size, .bold = bold}, window_dc(hwnd).get());
    font_.reset(CreateFontIndirectW(&font));
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    InvalidateRect(hwnd, nullptr, TRUE);
}

void staticx::deinit() {
    if (subclassed)
        pass_on(WM_SETFONT, 0, FALSE);
    subclass::deinit();
    back_brush_.reset();
    font_.reset();
}

LRESULT staticx::window_proc(UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == msg_skin_ctlcolor)
        return reinterpret_cast<LRESULT>(on_ctlcolor(reinterpret_cast<HDC>(wparam)));
    return pass_on(message, wparam, lparam);
}

HBRUSH staticx::on_ctlcolor(HDC dc) const {
    SetBkMode(dc, TRANSPARENT);
    SetBkColor(dc, back_color_);
    SetTextColor(dc, text_color_);
    return back_brush_ ? back_brush_.get() : static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}

LRESULT toggle_button::window_proc(UINT message, WPARAM wparam, LPARAM lparam) {
    if (message != WM_SETCURSOR)
        return staticx::window_proc(message, wparam, lparam);
    show_hand_cursor();
    return TRUE;
}
