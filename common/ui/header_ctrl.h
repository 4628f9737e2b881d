#pragma once

#include <windows.h>

#include <commctrl.h>

#include "common/ui/control_art.h"
#include "common/ui/dib.h"
#include "common/ui/painted_control.h"

// Paints the column header of a list from bitmaps. The title under the pointer is blue.
class VUMO_API header_ctrl : public painted_control {
public:
    // The images are bitmap resources of `core::get_instance`; `pressed_id` may be 0, and `hot_id` is not used.
    void init(HWND header, int height, UINT normal_id, UINT hot_id, UINT pressed_id);
    void set_font(const wchar_t* face_name, int size, bool bold);

    LRESULT window_proc(UINT message, WPARAM wparam, LPARAM lparam) override;
    void deinit() override;

private:
    void paint(HDC dc, const RECT& client) override;
    void paint_item(HDC dc, int item);
    void on_mouse_move(POINT point);
    void set_state(int hot_item, bool pressed);
    LRESULT on_layout(HDLAYOUT& layout) const;

    dib normal_image_, pressed_image_;
    text_style style_;
    int height_ = 0;
    int hot_item_ = -1;
    bool pressed_ = false;
};
