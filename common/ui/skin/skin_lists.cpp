// The groups of a skin's records.
#include "common/ui/skin/skin.h"

#include "common/ui/skin/skin_geometry.h"

// An item without a pressed picture cannot be checked or unchecked: its flag stays as it was, and
// it is only redrawn.
void skin::set_check(skin_list_item& item, bool checked) {
    if (!list_control_)
        return;
    if (is_set(item.pressed_src))
        item.checked = checked;
    draw_control(item, &item == hot_control_ ? look::hover : look::plain);
}

// Items are compared by address, so a control that is not in the list unchecks those that can be
// checked.
void skin::select_list_item(const skin_control& chosen) {
    if (list_control_)
        for (skin_list_item* item : list_control_->items)
            set_check(*item, item == &chosen);
}

void skin::refresh_list_control() {
    // Handing each item its own state changes nothing and only redraws it.
    if (list_control_)
        for (skin_list_item* item : list_control_->items)
            set_check(*item, item->checked);
}

void skin::set_list_visible(bool visible) {
    if (!list_control_)
        return;
    // Items without a normal picture keep their own visibility, though the list's flag below
    // changes regardless.
    for (skin_list_item* item : list_control_->items)
        if (is_set(item->normal_src))
            show_control(*item, visible);
    list_control_->visible = visible;
}

void skin::set_list_item_visible(skin_list_item& item, bool visible) {
    show_control(item, visible);
}

void skin::refresh_list_detail() {
    if (!list_detail_)
        return;
    // Members are refreshed through their ids, so the work goes through the skin's usual lookup
    // and not through these pointers.
    for (const skin_static* area : list_detail_->statics)
        refresh_static(area->id);
    for (const skin_control* control : list_detail_->controls)
        refresh_control(control->id);
}

void skin::set_list_detail_visible(bool visible) {
    if (!list_detail_)
        return;
    for (const skin_static* area : list_detail_->statics)
        set_static_visible(area->id, visible);
    for (const skin_control* control : list_detail_->controls)
        set_visible(control->id, visible);
    list_detail_->visible = visible;
}
