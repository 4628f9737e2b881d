#pragma once

#include "common/ui/messages.h"
#include "common/ui/thumb_control.h"

// What the two sliders share. They start with the range 0 to 100 and a page of 20, and post `msg_slider_moving` and
// `msg_slider_moved` to their parent. Attach with `init`, then set channel, thumb, range and position.
class VUMO_API slider_control : public thumb_control {
public:
    // The ends of the thumb's travel, measured from the control's edges.
    void set_margin(int left, int top, int right, int bottom) { margins_ = {left, top, right, bottom}; }
    void set_margin_left(int margin) { margins_.left = margin; }
    void set_margin_top(int margin) { margins_.top = margin; }
    void set_margin_right(int margin) { margins_.right = margin; }
    void set_margin_bottom(int margin) { margins_.bottom = margin; }

    // To be set before the channel.
    void set_vertical(bool vertical) { vertical_ = vertical; }

    LRESULT window_proc(UINT message, WPARAM wparam, LPARAM lparam) override;

protected:
    slider_control() : thumb_control(100, 20) {}

    track get_track() const override;
    void report(cause why) override;
    void post_position(UINT message) const;

    RECT margins_{};
    SIZE thumb_size_{};
};
