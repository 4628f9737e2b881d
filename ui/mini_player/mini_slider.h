// The mini player's seek or volume slider. It is a child window where the skin names a place for one, and otherwise a
// control of the skin itself. Values run from 0 to the maximum in either form. UI thread only.
#pragma once

#include <optional>

#include "common/ui/bitmap_sliderx.h"

class skin;

class mini_slider {
public:
    mini_slider(int child_id, unsigned skin_id) : child_id_(child_id), skin_id_(skin_id) {}

    // After each change of the window's skin or size. Without a `place` the skin's own control is used.
    void lay_out(HWND window, skin& look, const std::optional<RECT>& place);
    void forget_skin() { skin_ = nullptr; }

    void set_maximum(int maximum);
    // Leaves the thumb alone while the user holds it.
    void set_value(int value);
    void enable(bool enabled);

    // The value that the user chose, when the message tells so of this slider.
    std::optional<int> chosen_value(UINT message, WPARAM wparam, LPARAM lparam) const;

private:
    void show();
    // Between a value and the position of the skin's control, either way.
    int oriented(int value) const;

    const int child_id_;
    const unsigned skin_id_;
    bitmap_sliderx child_;
    skin* skin_ = nullptr;
    int maximum_ = 0;
    int value_ = 0;
    bool enabled_ = true;
};
