#pragma once

#include <windows.h>

#include <string>

#include "common/export.h"

// The tooltip that covers one whole control. Its window is made when it first has something to say.
class VUMO_API control_tooltip {
public:
    control_tooltip() = default;
    control_tooltip(const control_tooltip&) = delete;
    control_tooltip& operator=(const control_tooltip&) = delete;
    ~control_tooltip();

    void set_text(HWND control, std::wstring text);
    const std::wstring& text() const { return text_; }

    // The tooltip learns of the pointer only through the control's mouse moves.
    void relay_mouse_move(HWND control, WPARAM wparam, LPARAM lparam) const;

    void clear();

private:
    HWND window_ = nullptr;
    std::wstring text_;
};
