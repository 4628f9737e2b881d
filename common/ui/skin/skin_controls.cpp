// Keeping and drawing a skin's controls.
#include "common/ui/skin/skin.h"

#include "common/ui/skin/skin_geometry.h"
#include "common/ui/window.h"

#include <algorithm>

namespace {

constexpr unsigned one_line = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;

long long distance_rank(const std::unique_ptr<skin_control>& control) {
    const POINT centre = centre_of(control->hit_origin);
    return 1LL * centre.x * centre.x + 1LL * centre.y * centre.y;
}

bool is_checkable(const skin_control& control) {
    return control.type == control_button || control.type == control_list_item;
}

bool has_caption(const skin_button& button) {
    return button.type == control_list_item || (button.type == control_button && !button.text.empty());
}

// A control without any look is a mere click area, and leaves alone what others draw there.
bool has_looks(const skin_control& control, const skin_button* button) {
    return is_set(control.normal_src) || is_set(control.over_src) || is_set(control.disabled_src) ||
           (button && (is_set(button->pressed_src) || has_caption(*button)));
}

const skin_look& image_of(const skin_control& control, const skin_button* button, bool hovered, bool pressed) {
    if (button && (button->checked || (pressed && control.enabled)) && !button->pressed_image.empty())
        return button->pressed_image;
    if (!control.enabled)
        return control.disabled_image.empty() ? control.normal_image : control.disabled_image;
    return button && hovered && !control.over_image.empty() ? control.over_image : control.normal_image;
}

void draw_line(HDC target, const RECT& box, const std::wstring& text, const text_style& style, unsigned format) {
    dib(width_of(box), height_of(box)).draw_text(target, box.left, box.top, text.c_str(), style, format);
}

void draw_item_caption(HDC target, const skin_list_item& item, bool hovered) {
    if (item.title.empty())
        return;
    const auto style = item.style_in(item.checked ? item.checked_colour
                                     : hovered    ? item.hover_colour
                                                  : item.normal_colour);
    RECT box = item.draw;
    InflateRect(&box, -item.margin_x, -item.margin_y);
    if (!item.subtitle.empty()) {
        box.bottom = box.top + height_of(box) / 2;
        draw_line(target, moved_by(box, {0, height_of(box)}), item.subtitle, style, one_line | DT_RIGHT);
    }
    draw_line(target, box, item.title, style, one_line);
}

} // namespace

void skin::add_control(const _region* region, std::unique_ptr<skin_control> control) {
    const dib& sheet = *region->image;
    control->background = looks_.cut(sheet, control->draw);
    control->normal_image = looks_.cut(sheet, control->normal_src);
    control->over_image = looks_.cut(sheet, control->over_src);
    control->disabled_image = looks_.cut(sheet, control->disabled_src);
    if (auto* button = dynamic_cast<skin_button*>(control.get()); button && is_checkable(*button))
        button->pressed_image = looks_.cut(sheet, button->pressed_src);
    if (auto* slider = dynamic_cast<skin_scroll*>(control.get()))
        prepare_track(*slider, *region);

    control->hit = control->hit_origin = moved_by(control->hit, region->pos);
    control->draw = control->draw_origin = moved_by(control->draw, region->pos);
    update_tool(*control);
    if (is_set(control->normal_src))
        draw_control(*control);
    const auto place = std::ranges::upper_bound(controls_, distance_rank(control), {}, distance_rank);
    controls_.insert(place, std::move(control));
}

std::unique_ptr<skin_control> skin::delete_control(skin_control* control) {
    const auto found = std::ranges::find(controls_, control, &std::unique_ptr<skin_control>::get);
    if (found == controls_.end())
        return nullptr;
    if (control == repeat_control_ || control == dragged_slider_)
        on_capture_lost();
    if (control == hot_control_)
        hot_control_ = nullptr;
    if (list_control_)
        std::erase(list_control_->items, control);
    if (list_detail_)
        std::erase(list_detail_->controls, control);
    set_tool(control->id, {}, L"");
    auto taken = std::move(*found);
    controls_.erase(found);
    return taken;
}

void skin::clear_control() {
    while (!controls_.empty())
        delete_control(controls_.back().get());
    for (const auto& area : statics_) {
        area->has_tooltip = false;
        update_tool(*area);
    }
    statics_.clear();
    if (list_detail_)
        list_detail_->statics.clear();
    looks_.clear();
}

skin_control* skin::get_control(unsigned id) const {
    const auto found = std::ranges::find(controls_, id, &skin_control::id);
    return found == controls_.end() ? nullptr : found->get();
}

skin_control* skin::find_control(POINT point) const {
    for (const auto& control : controls_)
        if (control->visible && PtInRect(&control->hit, point))
            return control.get();
    return nullptr;
}

void skin::set_visible(unsigned id, bool visible) {
    if (skin_control* control = get_control(id); control && is_set(control->normal_src))
        show_control(*control, visible);
}

void skin::refresh_control(unsigned id) {
    if (skin_control* control = get_control(id))
        show_control(*control, control->visible);
}

void skin::show_control(skin_control& control, bool visible) {
    control.visible = visible;
    update_tool(control);
    if (visible)
        return draw_control(control);

    const auto* slider = dynamic_cast<const skin_scroll*>(&control);
    if (slider)
        slider->track_image.draw_trans(get_dc(), slider->hit.left + slider->track_image_offset.x,
                                       slider->hit.top + slider->track_image_offset.y);
    else
        control.background.draw_trans(get_dc(), control.draw.left, control.draw.top);
    invalidate(control.draw);
    // Buttons that share a place can be switched in either order.
    RECT shared;
    for (const auto& other : controls_)
        if (IntersectRect(&shared, &other->draw, &control.draw))
            draw_control(*other, other->hover_drawn ? look::hover : look::plain);
}

void skin::set_enable(unsigned id, bool enabled) {
    skin_control* control = get_control(id);
    if (!control || control->enabled == enabled)
        return;
    control->enabled = enabled;
    update_tool(*control);
    if (is_set(control->disabled_src) || control->hover_drawn)
        draw_control(*control);
}

void skin::set_check(unsigned id, bool checked) {
    const auto found = std::ranges::find_if(
        controls_, [&](const auto& control) { return control->id == id && is_checkable(*control); });
    auto* button = found == controls_.end() ? nullptr : dynamic_cast<skin_button*>(found->get());
    if (!button || !is_set(button->pressed_src))
        return;
    button->checked = checked;
    draw_control(*button);
}

void skin::refresh() {
    if (hot_control_)
        draw_control(*hot_control_);
}

void skin::draw_control(skin_control& control, look wanted) {
    const auto* button = dynamic_cast<const skin_button*>(&control);
    control.hover_drawn = wanted != look::plain;
    if (!control.visible || !has_looks(control, button))
        return;
    const RECT& place = control.draw;
    const skin_look& image = image_of(control, button, control.hover_drawn, wanted == look::pressed);
    const bool captioned = button && has_caption(*button);
    if (image.empty() || captioned)
        control.background.draw_trans(get_dc(), place.left, place.top);

    if (control.type == control_horizontal_bar || control.type == control_vertical_bar) {
        image.draw_tile(get_dc(), place.left, place.top, width_of(place), height_of(place));
    } else {
        image.draw_trans(get_dc(), place.left, place.top);
        invalidate(moved_by(image.get_rect(), {place.left, place.top}));
    }
    if (captioned)
        draw_caption_of(*button, wanted);
    invalidate(place);
}

void skin::draw_caption_of(const skin_button& button, look wanted) {
    if (const auto* item = dynamic_cast<const skin_list_item*>(&button))
        return draw_item_caption(get_dc(), *item, wanted != look::plain);
    const unsigned format = button.text_align == align_left     ? DT_LEFT
                            : button.text_align == align_centre ? DT_CENTER
                                                                : DT_RIGHT | one_line;
    draw_line(get_dc(), button.draw, button.text, button.style_in(button.text_colour), format);
}

void skin::update_tool(const skin_control& control) {
    set_tool(control.id, control.hit, control.visible && control.enabled ? hover_text(control).c_str() : L"");
}
