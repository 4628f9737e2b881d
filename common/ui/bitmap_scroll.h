#pragma once

#include <memory>

#include "common/ui/dib.h"
#include "common/ui/thumb_control.h"

// The skinned scroll bar. It posts WM_HSCROLL or WM_VSCROLL to its parent, with SB_THUMBPOSITION and its own window.
// The message has room for 16 bits of the position only: read `get_pos`. Changes by key are not reported.
class VUMO_API bitmap_scroll : public thumb_control {
public:
    bitmap_scroll() : thumb_control(0, 0) {}

    // Bitmap resources of `core::get_instance`, to be set before `init`. The second id may be 0.
    void set_channel(unsigned id, unsigned fill_id);
    void set_thumb(unsigned id, unsigned drag_id);
    void set_minus_button(unsigned id, unsigned unused_id = 0);
    void set_plus_button(unsigned id, unsigned unused_id = 0);

    // Makes the window `length` long and as thick as the channel. `back_image` may be null and is copied.
    void init(HWND window, int length, bool vertical, COLORREF back_color, const dib* back_image);

    // The same with the program's ordinary images.
    void init_standard(HWND window, int length, bool vertical);

    void reinit(int length);

    LRESULT window_proc(UINT message, WPARAM wparam, LPARAM lparam) override;
    void deinit() override;

private:
    void paint(HDC dc, const RECT& client) override;
    void paint_channel(HDC dc, int thickness);
    track get_track() const override;
    void report(cause why) override;
    void on_press(int pixel) override;
    void on_drag(int pixel) override;
    void end_press() override;
    void repeat_step();
    int extent_of(const std::shared_ptr<dib>& image) const;
    int thickness_of(const std::shared_ptr<dib>& image) const;

    std::shared_ptr<dib> channel_image_, fill_image_, thumb_image_, thumb_drag_image_, minus_image_, plus_image_;
    dib back_image_;
    COLORREF back_color_ = 0;
    int held_step_ = 0; // -1 or 1 while one of the buttons is held.
};
