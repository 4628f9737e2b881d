/*
 * Builds up a window's skin from sheets, resizable pieces and buttons. The constructor subclasses
 * the window, which the destructor undoes. Buttons are attached to a region such as add_sheet
 * returns, so a sheet is added before its buttons.
 */
#include "skin/skinned_window.h"

#include "common/core/core.h"

skinned_window::skinned_window(HWND window, bool resizable) : skin(resizable) {
    subclass(window);
}

_region* skinned_window::add_sheet(unsigned sheet_id, const RECT& place) {
    const resource_scope own_resources;
    return add_region({place.left, place.top}, {0, 0, place.right - place.left, place.bottom - place.top},
                      load_png_resource(L"PNG", sheet_id));
}

void skinned_window::add_pieces(std::initializer_list<piece_plan> plans) {
    for (const piece_plan& plan : plans) {
        // A deque leaves its elements in place as it grows at the end, so the address handed over
        // below stays valid when more pieces follow.
        pieces_.push_back({.code = plan.code, .source = plan.source, .grip = plan.grip});
        add_resize_region(&pieces_.back());
    }
}

void skinned_window::add_extended_piece(const piece_plan& plan, const RECT& extension, const RECT& place) {
    // The layout takes its sides and top from the source but its bottom from place.
    pieces_.push_back({.code = plan.code,
                       .source = plan.source,
                       .layout = {plan.source.left, plan.source.top, plan.source.right, place.bottom},
                       .grip = plan.grip,
                       .source2 = extension,
                       .source2_pos = {place.left, place.top}});
    add_resize_region_ex(&pieces_.back());
}

void skinned_window::add_buttons(const _region* region, std::initializer_list<button_plan> plans) {
    for (const button_plan& plan : plans) {
        auto button = make_skin_button(plan.id, plan.tooltip, plan.sprite);
        button->visible = plan.how != button_plan::hidden;
        button->auto_repeat = plan.how == button_plan::repeating;
        add_control(region, std::move(button));
    }
}
