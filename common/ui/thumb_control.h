#pragma once

#include "common/ui/painted_control.h"

// What scroll bars and sliders share: a position within a range, shown by a thumb that moves with the mouse and the
// keys. Positions grow to the right or downwards. Only the user's changes are reported to the parent.
class VUMO_API thumb_control : public painted_control {
public:
    // These leave the position where it is, even outside the new range.
    void set_range(int min, int max, bool redraw = true);
    void set_range_min(int min, bool redraw = true);
    void set_range_max(int max, bool redraw = true);

    void get_range(int& min, int& max) const;
    int get_range_min() const { return range_min_; }
    int get_range_max() const { return range_max_; }

    void set_pos(int pos);
    int get_pos() const { return pos_; }

    // Returns the previous size.
    int set_page_size(int size);

    // A disabled control shows no thumb and ignores the user. EnableWindow has the same effect.
    virtual void enable(bool enabled);
    bool is_enabled() const { return enabled_; }
    bool is_lbutton_down() const { return dragging_; }

    LRESULT window_proc(UINT message, WPARAM wparam, LPARAM lparam) override;
    void deinit() override;

protected:
    enum class cause { drag, release, key };

    // Pixels along the control: kept free before and after the thumb's travel, and taken by the thumb.
    struct track {
        int before, after, thumb;
    };

    thumb_control(int range_max, int page_size) : range_max_(range_max), page_size_(page_size) {}

    virtual track get_track() const = 0;
    virtual void report(cause why) = 0;

    // The button went down at this pixel along the control.
    virtual void on_press(int pixel);
    virtual void on_drag(int pixel);
    virtual void end_press();

    // Between a position and the place of the thumb's centre.
    int pos_to_pixel(int pos) const;
    int pixel_to_pos(int pixel) const;

    void move_by(int steps);
    int length() const;
    int along(int x, int y) const { return vertical_ ? y : x; }

    // The rectangle that spans the given stretches along and across the control.
    RECT oriented(int start, int end, int across_start, int across_end) const;

    bool vertical_ = false;

private:
    void on_lbutton_down(int pixel);
    void on_key_down(WPARAM key);

    int range_min_ = 0;
    int range_max_;
    int pos_ = 0;
    int page_size_;
    int grab_offset_ = 0;
    bool enabled_ = true;
    bool dragging_ = false;
};
