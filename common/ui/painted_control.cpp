/*
 * Takes over the painting of a subclassed window and passes on what it does not answer itself.
 * WM_PAINT and WM_PRINTCLIENT both end in paint_buffered, which lets the derived class draw into a
 * bitmap and then copies it out. Changes of focus, size, state or text go to the window underneath
 * first and then ask for a new paint.
 */
#include "common/ui/painted_control.h"

#include "common/core/handles.h"
#include "common/ui/dib.h"
#include "common/ui/window.h"

LRESULT painted_control::window_proc(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_PAINT:
        paint_buffered(paint_dc(hwnd).get());
        return 0;
    case WM_PRINTCLIENT:
        paint_buffered(reinterpret_cast<HDC>(wparam));
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_NCHITTEST:
        // A plain static would answer HTTRANSPARENT, and the mouse would go to the window behind
        // it.
        return HTCLIENT;
    case WM_MOUSEMOVE:
        tooltip_.relay_mouse_move(hwnd, wparam, lparam);
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        focused_ = message == WM_SETFOCUS;
        [[fallthrough]];
    case WM_SIZE:
    case WM_ENABLE:
    case WM_SETTEXT:
    case WM_UPDATEUISTATE: {
        // The control underneath draws itself on some of these, without waiting for WM_PAINT.
        const LRESULT result = pass_on(message, wparam, lparam);
        invalidate();
        return result;
    }
    }
    return pass_on(message, wparam, lparam);
}

void painted_control::deinit() {
    tooltip_.clear();
    // The next window attached must not inherit this one's answer.
    focused_.reset();
    subclass::deinit();
}

void painted_control::set_tooltip_text(const wchar_t* text) {
    if (subclassed)
        tooltip_.set_text(hwnd, text ? text : L"");
}

LRESULT painted_control::dialog_code(LPARAM lparam) {
    const auto* message = reinterpret_cast<const MSG*>(lparam);
    const bool is_key = message && (message->message == WM_KEYDOWN || message->message == WM_CHAR);
    // The message may be null, so Tab is also looked for in the keyboard state.
    const bool leaves =
        GetKeyState(VK_TAB) < 0 || (is_key && (message->wParam == VK_TAB || message->wParam == VK_ESCAPE));
    return leaves ? DLGC_STATIC : DLGC_STATIC | DLGC_WANTALLKEYS;
}

bool painted_control::has_focus() const {
    // A window that already had the focus when it was attached got no WM_SETFOCUS here, so the
    // system is asked once.
    if (!focused_)
        focused_ = GetFocus() == hwnd;
    return *focused_;
}

void painted_control::paint_buffered(HDC dc) {
    const RECT client = client_rect_of(hwnd);
    dib buffer;
    if (!buffer.create(client.right, client.bottom, 24))
        return;
    paint(buffer.get_memdc(), client);
    buffer.draw(dc, 0, 0);
}
