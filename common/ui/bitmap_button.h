#pragma once

#include <memory>
#include <string>

#include "common/ui/control_art.h"
#include "common/ui/painted_control.h"
#include "common/ui/text_style.h"

// Turns a button or static control into a push button drawn from small state images. A click, or Enter, posts
// WM_COMMAND (BN_CLICKED) to the parent. The caption follows WM_SETTEXT and is grey while the window is disabled.
class VUMO_API bitmap_button : public painted_control {
public:
    // The images are bitmap resources of `core::get_instance`; the last two may be 0.
    void init(HWND window, const RECT* rect, unsigned normal_id, unsigned over_id, unsigned down_id);

    // The program's ordinary button, in the window's own place and with its text as caption and tooltip.
    void init_standard(HWND window);

    void set_caption(const wchar_t* caption, const wchar_t* face_name, int font_size, bool bold, COLORREF normal_color,
                     COLORREF over_color, COLORREF down_color, unsigned text_format);
    void set_tooltip(const wchar_t* text) { set_tooltip_text(text); }

    LRESULT window_proc(UINT message, WPARAM wparam, LPARAM lparam) override;
    void deinit() override;

private:
    struct look {
        std::shared_ptr<dib> image;
        COLORREF color = black_color;
    };

    void paint(HDC dc, const RECT& client) override;
    const look& current_look() const;
    void set_state(bool pressed, bool hovered);
    void on_lbutton_down();
    void on_lbutton_up(POINT point);
    void on_mouse_move();
    void on_enter_up();
    void on_set_text(const wchar_t* text);
    void post_click() const;

    look normal_, over_, down_;
    std::wstring caption_;
    text_style style_;
    unsigned text_format_ = DT_CENTER;
    bool pressed_ = false;
    bool hovered_ = false;
};
