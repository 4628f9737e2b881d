/*
 * Animates the bars from a timer. `set_values` raises levels and peaks and starts the timer; each
 * tick draws the current state and then lets it sink, until everything is at 0 and the timer stops
 * itself. Drawing reduces each bar to the few numbers that are visible and skips the frame if they
 * match the last one presented. `bind` must come first, as it supplies the bitmaps and the
 * presenter.
 */
#include "ui/main_window/spectrum_bars.h"

#include "common/ui/window.h"
#include "ui/main_window/spectrum_levels.h"

#include <algorithm>

namespace {

constexpr unsigned frame_ms = 55;
// A new peak is drawn ten times before it sinks, about 550 ms.
constexpr int peak_hold_frames = 10;
constexpr int default_rows = 10;

} // namespace

void spectrum_bars::bind(const look& style, dib background, presenter present) {
    kill();
    look_ = style;
    if (look_.rows < 2)
        look_.rows = default_rows;
    background_ = std::move(background);
    frame_ = background_.copy();
    present_ = std::move(present);
    bars_.assign(std::max(look_.bar_count, 0), {});
    // Makes the first frame differ from the last presented one, so that it is not skipped.
    presented_.clear();
}

void spectrum_bars::unbind() {
    kill();
    bars_.clear();
    frame_.clear();
    presented_.clear();
}

// Surplus levels or bars are ignored. A lower level replaces the old one at once, but the peak
// stays to sink by itself.
void spectrum_bars::set_values(std::span<const int> levels) {
    for (size_t index = 0; index < std::min(levels.size(), bars_.size()); ++index) {
        bar& changed = bars_[index];
        changed.level = levels[index];
        if (changed.peak < changed.level) {
            changed.peak = changed.level;
            changed.hold = peak_hold_frames;
        }
    }
    if (!is_running() && !bars_.empty())
        set(frame_ms);
}

void spectrum_bars::on_timer() {
    // Drawn before the test for rest, so that the empty frame is still presented before the timer
    // stops.
    draw();
    if (std::ranges::all_of(bars_, [](const bar& each) { return each.level == 0 && each.peak == 0; }))
        kill();
    // With 10 rows a level loses 10 a tick, one cell, and a peak 5. The minimum of 2 keeps half of
    // it above 0, or peaks would not come down with many rows.
    const int fall = std::max(full_level / look_.rows, 2);
    for (bar& each : bars_) {
        each.level = std::max(each.level - fall, 0);
        each.hold = std::max(each.hold - 1, 0);
        if (each.hold == 0)
            each.peak = std::max(each.peak - fall / 2, 0);
    }
}

void spectrum_bars::draw() {
    if (bars_.empty())
        return;
    std::vector<bar_shape> shapes;
    shapes.reserve(bars_.size());
    for (const bar& each : bars_)
        shapes.push_back(shape_of(each, frame_.get_height()));
    if (shapes == presented_)
        return;
    background_.draw(frame_.get_memdc(), 0, 0);
    // Rounded down: 8 bars on 100 pixels get 12 each, and 4 pixels stay free at the right.
    const int width = frame_.get_width() / bar_count();
    const int gap = bar_count() > 1 ? 1 : 0;
    for (int left = 0; bar_shape shape : shapes) {
        draw_bar(shape, {left + gap, 0, left + width - gap, frame_.get_height()});
        left += width;
    }
    present_(frame_);
    presented_ = std::move(shapes);
}

spectrum_bars::bar_shape spectrum_bars::shape_of(const bar& shown, int height) const {
    const int cell_height = height / look_.rows;
    // With a height of 50 and 10 rows, level 55 lights 5 cells and peak 80 puts the line at 10.
    return {shown.level * look_.rows / full_level, height - shown.peak * cell_height * look_.rows / full_level};
}

void spectrum_bars::draw_bar(bar_shape shape, const RECT& column) {
    const int cell_height = height_of(column) / look_.rows;
    const auto [lit_cells, peak_top] = shape;
    for (int row = 0; row < lit_cells; ++row) {
        const int bottom = column.bottom - row * cell_height;
        // Leaves the top pixel row of each cell dark to separate the cells.
        fill({column.left, bottom - cell_height + 1, column.right, bottom}, look_.bar_colour);
    }
    // A peak of 0 lies at the frame's height, just outside, and `fill` clips it away.
    fill({column.left, peak_top, column.right, peak_top + 1}, look_.peak_colour);
}

// Into the frame's own pixels: a frame has dozens of cells, and a call to draw each costs more than the cell.
void spectrum_bars::fill(const RECT& part, COLORREF colour) {
    const RECT whole = frame_.get_rect();
    RECT inside;
    if (!IntersectRect(&inside, &part, &whole))
        return;
    const RGBTRIPLE pixel{GetBValue(colour), GetGValue(colour), GetRValue(colour)};
    for (int y = inside.top; y < inside.bottom; ++y)
        std::fill_n(reinterpret_cast<RGBTRIPLE*>(frame_.get_row(y)) + inside.left, inside.right - inside.left, pixel);
}
