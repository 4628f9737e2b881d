#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>

#include "common/ui/control_tooltip.h"
#include "common/ui/dib.h"
#include "common/ui/messages.h"
#include "common/ui/subclass.h"

// An image panel that the user drags to another place in its parent, which is then posted `msg_panel_dropped`. Made
// for parents without a frame: bounds and places are relative to the parent's window rectangle.
class VUMO_API drag_static : public subclass {
public:
    ~drag_static() override;

    // To be called before `init`. The window takes the size of the picture, which is copied; magenta is see-through.
    void set_bitmap(HWND window, const dib* picture, const RECT& bounds, const wchar_t* tooltip);

    void on_subclass() override;
    LRESULT window_proc(UINT message, WPARAM wparam, LPARAM lparam) override;
    void deinit() override;

private:
    void begin_drag(POINT point);
    void move_drag_image(POINT point) const;
    void drop(POINT point);
    void end_drag();

    dib image_;
    RECT bounds_{};
    POINT grab_point_{};
    bool dragging_ = false;
    HIMAGELIST drag_images_ = nullptr;
    std::wstring tooltip_text_;
    control_tooltip tooltip_;
};
