#pragma once

#include "common/core/handles.h"
#include "common/ui/messages.h"
#include "common/ui/subclass.h"

// Gives a static text or a group box its own font and colours, with which it answers `msg_skin_ctlcolor`.
class VUMO_API staticx : public subclass {
public:
    // A transparent control leaves its background to the parent, which must then repaint it when the text changes.
    void init(HWND window, const wchar_t* face_name, int font_size, bool bold, COLORREF text_color, bool transparent,
              COLORREF back_color);

    void on_subclass() override {}
    LRESULT window_proc(UINT message, WPARAM wparam, LPARAM lparam) override;
    void deinit() override;

private:
    HBRUSH on_ctlcolor(HDC dc) const;

    COLORREF back_color_ = RGB(255, 255, 255);
    COLORREF text_color_ = 0;
    unique_brush back_brush_; // Null when transparent.
    unique_font font_;
};

// The same for a check box or a radio button, which also shows the hand cursor. Clicking and checking stay the
// button's.
class VUMO_API toggle_button : public staticx {
public:
    LRESULT window_proc(UINT message, WPARAM wparam, LPARAM lparam) override;
};
