#pragma once

#include <windows.h>

#include <string>

#include "common/export.h"

// The tooltip that covers one whole control. The controls of one top-level window share a tooltip window, which is made
// when the first of them has something to say and goes with the last; the window's thread owns them all.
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
    HWND control_ = nullptr;
    std::wstring text_;
};
