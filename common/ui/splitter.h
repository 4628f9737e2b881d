#pragma once

#include "common/ui/dib.h"
#include "common/ui/messages.h"
#include "common/ui/painted_control.h"

// A bar between two panes. While the user drags it only an outline moves; on release the bar follows and sends
// `msg_splitter_moved` to its parent. It starts disabled. Made for parents without a frame: ranges and places are
// relative to the parent's window rectangle.
class VUMO_API splitter : public painted_control {
public:
    // A vertical bar moves left and right. It is tiled from a bitmap resource of `core::get_instance`, as long as
    // `range`, which is where the pointer may take it.
    void init(HWND window, bool vertical, unsigned bitmap_id, const RECT& range);
    void set_range(const RECT& range);
    void set_enable(bool enabled);

    LRESULT window_proc(UINT message, WPARAM wparam, LPARAM lparam) override;
    void deinit() override;

private:
    void paint(HDC dc, const RECT& client) override;
    void on_lbutton_down(POINT pointer);
    void on_mouse_move(POINT pointer);
    void on_lbutton_up(POINT pointer);
    void end_drag();
    RECT dragged_rect(POINT pointer) const;
    void draw_tracking_rect() const;

    dib tile_;
    RECT range_{};
    POINT press_point_{};  // On the screen.
    RECT tracking_rect_{}; // On the screen.
    bool vertical_ = false;
    bool enabled_ = false;
    bool dragging_ = false;
};
