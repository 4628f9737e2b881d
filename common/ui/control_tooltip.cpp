#include "common/ui/control_tooltip.h"

#include <commctrl.h>

control_tooltip::~control_tooltip() {
    clear();
}

void control_tooltip::set_text(HWND control, std::wstring text) {
    text_ = std::move(text);

    // This size is the largest that both generations of the common controls accept.
    TOOLINFOW tool{.cbSize = TTTOOLINFOW_V2_SIZE,
                   .uFlags = TTF_IDISHWND,
                   .hwnd = control,
                   .uId = reinterpret_cast<UINT_PTR>(control),
                   .lpszText = text_.data()};
    if (window_) {
        SendMessageW(window_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    } else if (!text_.empty()) {
        window_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, control, nullptr, nullptr,
                                  nullptr);
        SendMessageW(window_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

void control_tooltip::relay_mouse_move(HWND control, WPARAM wparam, LPARAM lparam) const {
    MSG message{.hwnd = control, .message = WM_MOUSEMOVE, .wParam = wparam, .lParam = lparam};
    if (window_)
        SendMessageW(window_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&message));
}

void control_tooltip::clear() {
    // Windows destroys an owned window before its owner's children, so the tooltip may be gone already.
    if (IsWindow(window_))
        DestroyWindow(window_);
    window_ = nullptr;
    text_.clear();
}
