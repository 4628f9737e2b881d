#include "ui/mini_player/mini_slider.h"

#include <algorithm>

#include "common/core/core.h"
#include "common/ui/messages.h"
#include "common/ui/skin/skin.h"
#include "common/ui/window.h"
#include "ui/mini_player/resource.h"

void mini_slider::lay_out(HWND window, skin& look, const std::optional<RECT>& place) {
    skin_ = &look;
    const HWND child = GetDlgItem(window, child_id_);
    ShowWindow(child, place ? SW_SHOWNA : SW_HIDE);
    if (place) {
        const resource_scope own_resources;
        const COLORREF back =
            look.get_canvas().get_pixel((place->left + place->right) / 2, (place->top + place->bottom) / 2);
        child_.init(child);
        child_.set_channel(width_of(*place), IDB_MINI_SLIDER_CHANNEL, IDB_MINI_SLIDER_FILL, back, nullptr);
        child_.set_thumb(IDB_MINI_SLIDER_THUMB);
        place_window(child, *place);
    }
    show();
}

void mini_slider::set_maximum(int maximum) {
    maximum_ = maximum;
    show();
}

void mini_slider::set_value(int value) {
    value_ = value;
    show();
}

void mini_slider::enable(bool enabled) {
    enabled_ = enabled;
    show();
}

void mini_slider::show() {
    const int value = std::clamp(value_, 0, maximum_);
    if (child_.subclassed) {
        child_.set_range(0, maximum_);
        if (child_.is_enabled() != enabled_)
            child_.enable(enabled_);
        if (!child_.is_lbutton_down())
            child_.set_pos(value);
    } else if (const skin_scroll* control = skin_ ? skin_->get_slider(skin_id_) : nullptr) {
        skin_->set_enable(skin_id_, enabled_);
        if (control->dragging)
            return;
        skin_->set_range(skin_id_, 0, maximum_);
        skin_->set_position(skin_id_, oriented(value));
    }
}

int mini_slider::oriented(int value) const {
    return skin_->get_slider(skin_id_)->type == control_horizontal_slider ? value : maximum_ - value;
}

std::optional<int> mini_slider::chosen_value(UINT message, WPARAM wparam, LPARAM lparam) const {
    if (message == msg_slider_moved && static_cast<int>(wparam) == child_id_)
        return static_cast<int>(lparam);
    const bool from_skin = (message == WM_HSCROLL || message == WM_VSCROLL) && lparam == static_cast<LPARAM>(skin_id_);
    if (from_skin && skin_ && skin_->get_slider(skin_id_))
        return oriented(skin_->get_reported_position(skin_id_));
    return std::nullopt;
}
