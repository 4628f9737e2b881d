#pragma once

#include "common/ui/dib.h"
#include "common/ui/slider_control.h"

// A slider drawn from full-size images that the owner hands over, and of which it keeps copies.
class VUMO_API bitmap_slider : public slider_control {
public:
    // The window takes the channel's size. `fill` and `drag` may be null. With `transparent`, pixels of the colour of
    // an image's top-left corner are left out. The last three arguments are not used.
    bool set_channel(const dib* channel, const dib* fill, bool transparent, COLORREF = 0, int = 0, int = 0);
    bool set_thumb(const dib* thumb, const dib* drag, bool transparent, COLORREF = 0, int = 0, int = 0);

    void draw_focus_rect(bool show, bool redraw);

    void deinit() override;

private:
    void paint(HDC dc, const RECT& client) override;

    dib channel_image_, fill_image_, thumb_image_, thumb_drag_image_;
    bool channel_transparent_ = false;
    bool thumb_transparent_ = false;
    bool show_focus_rect_ = true;
};
