// A row of bars made of lit cells. The bars sink by themselves, and a line above each holds its peak for a while.
// UI thread only.
#pragma once

#include "common/core/timer.h"
#include "common/ui/dib.h"

#include <functional>
#include <span>
#include <utility>
#include <vector>

class spectrum_bars : private timer {
public:
    struct look {
        int bar_count = 8;
        // Fewer than two stands for ten.
        int rows = 8;
        COLORREF bar_colour = 0;
        COLORREF peak_colour = 0;
    };
    using presenter = std::function<void(const dib& frame)>;

    // All bars start at 0. Each frame is drawn on the background in one bitmap, which the bars keep while bound.
    void bind(const look& style, dib background, presenter present);
    void unbind();

    int bar_count() const { return static_cast<int>(bars_.size()); }
    // Starts the timer, which runs until every bar and peak has come to rest.
    void set_values(std::span<const int> levels);
    using timer::is_running;
    void on_timer() override;

private:
    struct bar {
        int level = 0;
        int peak = 0;
        int hold = 0;
    };

    // What a bar shows: its lit cells and the top of its peak line.
    using bar_shape = std::pair<int, int>;

    void draw();
    bar_shape shape_of(const bar& shown, int height) const;
    void draw_bar(bar_shape shape, const RECT& column);
    void fill(const RECT& part, COLORREF colour);

    look look_;
    dib background_;
    dib frame_; // 24 bits per pixel
    presenter present_;
    std::vector<bar> bars_;
    // As last presented; a frame that would show the same is neither drawn nor presented.
    std::vector<bar_shape> presented_;
};
