/*
 * Draws the title once into a strip and then only shifts that strip, so a step needs no text
 * output. `travelled_` counts from the starting end, and `left` gives it its sign.
 */
#include "ui/main_window/title_renderer.h"

#include "common/core/utility.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int margin = 1;
// A stream can send a title of any length, but a bitmap cannot have any width.
constexpr size_t longest_title = 1024;

} // namespace

void title_renderer::render(const text_style& style, const std::wstring& text) {
    // Reset even without a target, so a new title starts from the beginning with a full rest.
    travelled_ = rested_ = 0;
    returning_ = false;
    if (!target_)
        return;
    const std::wstring shown = text.substr(0, longest_title);
    const int width = utility::get_text_length(shown.c_str(), style.face.c_str(), style.points, style.bold);
    strip_ = target_->tiled(width + 2 * margin, target_->get_height());
    draw_styled_text(strip_.get_memdc(), shown.c_str(), {margin, 0, strip_.get_width(), strip_.get_height()}, style,
                     DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void title_renderer::step(int pixels) {
    if (!target_)
        return;
    strip_.draw(target_->get_memdc(), left(), 0);
    const int way = std::abs(spare_width());
    if (rested_ < rest_steps) {
        ++rested_;
    } else if (travelled_ == (returning_ ? 0 : way)) {
        returning_ = !returning_;
        rested_ = 0;
    } else {
        // The clamp makes an uneven step land exactly on the end, which the test for turning round
        // relies on.
        travelled_ = std::clamp(travelled_ + (returning_ ? -pixels : pixels), 0, way);
    }
}

int title_renderer::left() const {
    // In an area of 100, a strip of 160 runs from 0 to -60, and one of 40 from 0 to 60.
    return target_ && spare_width() < 0 ? -travelled_ : travelled_;
}
