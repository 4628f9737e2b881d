#pragma once

#include <memory>

#include "common/ui/dib.h"
#include "common/ui/slider_control.h"

// A slider of any length, drawn from small bitmap resources. It is in the tab order while enabled, and reports a key
// both as moving and as moved.
class VUMO_API bitmap_sliderx : public slider_control {
public:
    // Attaches a horizontal slider with the program's ordinary images, as long as the window is wide.
    void init_standard(HWND window, COLORREF back_color);

    // Ids are those of `core::get_instance`; `fill_id` may be 0. The window becomes `length` long and as thick as the
    // channel. `back_image` may be null and is copied.
    bool set_channel(unsigned length, unsigned channel_id, unsigned fill_id, COLORREF back_color,
                     const dib* back_image);

    // Only the first argument is used.
    bool set_thumb(unsigned thumb_id, unsigned drag_id = 0, bool transparent = true, COLORREF = 0, int = 0, int = 0);

    void enable(bool enabled) override;
    void on_subclass() override;
    void deinit() override;

private:
    void paint(HDC dc, const RECT& client) override;
    void paint_channel(HDC dc, int thickness);
    void paint_fill(HDC dc, int thickness);
    void report(cause why) override;

    std::shared_ptr<dib> channel_image_, fill_image_, thumb_image_;
    dib back_image_;
    COLORREF back_color_ = GetSysColor(COLOR_WINDOW);
};
