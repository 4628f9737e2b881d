#include "ui/main_window/main_skin.h"

#include "common/core/core.h"
#include "common/core/handles.h"
#include "common/ui/window.h"

#include <ranges>
#include <utility>

namespace {

constexpr int digit_gap = 1;

// Turns a value into a position, and back.
int oriented(const skin_scroll& slider, int number) {
    return slider.type == control_horizontal_slider ? number : slider.minimum + slider.maximum - number;
}

} // namespace

bool main_skin::open(HWND window) {
    window_ = window;
    provider_ = first_component<skin_provider>();
    return provider_ != nullptr;
}

void main_skin::close() {
    release();
    provider_.reset();
    window_ = nullptr;
}

void main_skin::build(bool small_mode, bool panel_shown, bool headphone_page) {
    release();
    small_ = small_mode;
    const skin_params params{window_, panel_shown, headphone_page};
    skin_ = provider_->create_skin(small_ ? skin_compact_window : skin_main_window, &params);
}

void main_skin::release() {
    if (std::exchange(skin_, nullptr))
        provider_->destroy_skin(skin_main_window);
}

dib* main_skin::element(int id) const {
    return skin_ ? provider_->get_element(skin_main_window, id) : nullptr;
}

RECT main_skin::rect(int id) const {
    const RECT* found = skin_ ? provider_->get_rect(skin_main_window, id) : nullptr;
    return found ? *found : RECT{};
}

const skin_static* main_skin::area(unsigned id) const {
    return skin_ ? skin_->get_static(id) : nullptr;
}

std::optional<RECT> main_skin::control_rect(unsigned id) const {
    const skin_control* control = skin_ ? skin_->get_control(id) : nullptr;
    if (!control)
        return std::nullopt;
    RECT place = control->hit;
    const RECT frame = screen_rect_of(window_);
    OffsetRect(&place, frame.left, frame.top);
    return place;
}

void main_skin::show_one_of(unsigned first, unsigned last, unsigned chosen) {
    if (!skin_)
        return;
    for (unsigned id = first; id <= last; ++id)
        if (id != chosen)
            skin_->set_visible(id, false);
    skin_->set_visible(chosen, true);
    skin_->refresh_control(chosen);
}

void main_skin::set_check(unsigned id, bool checked) {
    if (skin_)
        skin_->set_check(id, checked);
}

void main_skin::set_enable(unsigned id, bool enabled) {
    if (const skin_control* control = skin_ ? skin_->get_control(id) : nullptr; control && control->enabled != enabled)
        skin_->set_enable(id, enabled);
}

void main_skin::set_range(unsigned id, int minimum, int maximum) {
    if (skin_)
        skin_->set_range(id, minimum, maximum);
}

std::pair<int, int> main_skin::range(unsigned id) const {
    std::pair<int, int> found{0, 0};
    if (skin_ && slider(id))
        skin_->get_range(id, found.first, found.second);
    return found;
}

void main_skin::set_value(unsigned id, int value) {
    if (const skin_scroll* found = slider(id))
        skin_->set_position(id, oriented(*found, value));
}

void main_skin::set_value_label(unsigned id, std::function<std::wstring(int value)> label) {
    if (skin_ && slider(id))
        skin_->set_value_label(id, std::move(label));
}

int main_skin::value(unsigned id) const {
    const skin_scroll* found = slider(id);
    return found ? oriented(*found, found->position) : 0;
}

int main_skin::reported_value(unsigned id) const {
    const skin_scroll* found = slider(id);
    return found ? oriented(*found, found->reported_position) : 0;
}

bool main_skin::is_dragged(unsigned id) const {
    const skin_scroll* found = slider(id);
    return found && found->dragging;
}

void main_skin::erase(unsigned area_id) {
    if (const skin_static* place = area(area_id))
        draw(place->background, {place->rect.left, place->rect.top});
}

void main_skin::draw_element(unsigned area_id, int element_id) {
    erase(area_id);
    const skin_static* place = area(area_id);
    if (const dib* picture = element(element_id); picture && place)
        draw(*picture, {place->rect.left, place->rect.top});
}

void main_skin::draw_number(unsigned area_id, int number) {
    erase(area_id);
    const skin_static* place = area(area_id);
    if (!place || number < 0)
        return;
    const std::string digits = std::to_string(number);
    int right = place->rect.right;
    for (char digit : digits | std::views::reverse) {
        const dib* picture = element(main_element::first_small_digit + digit - '0');
        if (!picture || right - picture->get_width() < place->rect.left)
            return;
        draw(*picture, {right - picture->get_width(), place->rect.top});
        right -= picture->get_width() + digit_gap;
    }
}

void main_skin::draw(const dib& picture, POINT corner) {
    if (!skin_)
        return;
    picture.draw_trans(skin_->get_dc(), corner.x, corner.y);
    const RECT changed = rect_at(corner.x, corner.y, picture.get_width(), picture.get_height());
    InvalidateRect(window_, &changed, FALSE);
}

// The spectrum and the title change many times a second. Invalidating their places would cost a paint message each
// time, and with it the window system's bookkeeping of update regions, for the same pixels.
void main_skin::draw_opaque(const dib& picture, POINT corner) {
    if (!skin_)
        return;
    picture.draw(skin_->get_dc(), corner.x, corner.y);
    const window_dc shown(window_);
    picture.draw(shown.get(), corner.x, corner.y);
}
