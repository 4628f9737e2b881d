// Moves the title to and fro in its area, with a rest at each end: a long one scrolls, a short one drifts.
#pragma once

#include "common/ui/dib.h"

#include <string>

class title_renderer {
public:
    static constexpr int rest_steps = 15;

    // The target is not owned. It must hold the area's background whenever `render` or `step` is called.
    void set_target(dib* target) { target_ = target; }
    void render(const text_style& style, const std::wstring& text);
    // Draws the title into the target, and then moves it on.
    void step(int pixels);

    // Of the title's left edge in the target.
    int left() const;

private:
    int spare_width() const { return target_->get_width() - strip_.get_width(); }

    dib* target_ = nullptr;
    dib strip_;
    int travelled_ = 0;
    bool returning_ = false;
    int rested_ = 0;
};
