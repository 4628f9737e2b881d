// The buttons and sliders of a skin: records, not windows. A builder fills one and hands it to skin::add_control.
//
// Rectangles are in the coordinates of the region's image, and an all-zero one is absent. add_control cuts the looks
// into the skin's store and turns `hit` and `draw` into window coordinates.
#pragma once

#include "common/ui/dib.h"
#include "common/ui/skin/skin_font.h"
#include "common/ui/skin/skin_looks.h"
#include "contracts/skin_sprite.h"

#include <functional>
#include <memory>
#include <string>

enum skin_control_type : int {
    control_button = 0,
    control_horizontal_slider = 2,
    control_vertical_slider = 3,
    control_list_item = 4,
    // The normal image is tiled over `draw`.
    control_horizontal_bar = 6,
    control_vertical_bar = 7,
};

struct skin_control {
    virtual ~skin_control() = default;

    skin_control_type type = control_button;
    unsigned id = 0;
    RECT normal_src{};
    RECT over_src{};
    RECT disabled_src{};
    RECT hit{};
    // Of a slider: its thumb, which moves.
    RECT draw{};
    bool visible = true;
    bool enabled = true;
    std::wstring tooltip_text;

    skin_look background;
    skin_look normal_image;
    skin_look over_image;
    skin_look disabled_image;
    bool hover_drawn = false;
    RECT draw_origin{};
    RECT hit_origin{};
};

struct skin_button : skin_control, skin_font {
    explicit skin_button(std::wstring tooltip = {}, std::wstring caption = {}) : text(std::move(caption)) {
        tooltip_text = std::move(tooltip);
    }

    // Also shown while checked.
    RECT pressed_src{};
    std::wstring text;
    skin_text_align text_align = align_left;
    bool checked = false;
    // Posts `id` when pressed, and every 100 ms while held.
    bool auto_repeat = false;
    // When not 0 this is posted on release, and `id` on press.
    unsigned release_command = 0;

    skin_look pressed_image;
};

struct skin_scroll : skin_control {
    skin_scroll() { type = control_vertical_slider; }

    // Posts its position when the thumb is let go, and not while it moves.
    bool report_on_release = false;
    // The value grows from the left or top end.
    bool forward = true;
    bool dragging = false;
    int position = 0;
    int minimum = 0;
    int maximum = 100;
    // Tiled over `hit` as the track; not with `report_on_release`.
    RECT track_src{};

    int reported_position = 0;
    // What the value means to the user ("70%", "1:23"), from the value as the user counts it: upright sliders count
    // from the bottom. It follows the tooltip text, and stands alone in the tip while the thumb is dragged. Without
    // it the dragged thumb shows the bare value.
    std::function<std::wstring(int value)> value_label;
    // What lies under the thumb's way: the track, and across it as far as the thumb reaches. It stands at `hit`
    // moved by `track_image_offset`.
    dib track_image;
    POINT track_image_offset{};
    dib track_piece;
};

// Where a control stands, and where the sheet holds its looks.
inline std::unique_ptr<skin_button> make_skin_button(unsigned id, const wchar_t* tooltip, const skin_sprite& sprite) {
    auto button = std::make_unique<skin_button>(tooltip);
    button->id = id;
    button->hit = button->draw = sprite.place;
    button->normal_src = sprite.normal;
    button->over_src = sprite.over;
    button->pressed_src = sprite.pressed;
    button->disabled_src = sprite.disabled;
    return button;
}

// Runs along the longer side of `track`; the thumb stands at its start.
inline std::unique_ptr<skin_scroll> make_skin_slider(unsigned id, const wchar_t* tooltip, const RECT& track,
                                                     const skin_sprite& thumb, int maximum) {
    auto slider = std::make_unique<skin_scroll>();
    const bool lies_flat = track.right - track.left >= track.bottom - track.top;
    slider->type = lies_flat ? control_horizontal_slider : control_vertical_slider;
    slider->id = id;
    slider->tooltip_text = tooltip;
    slider->hit = track;
    slider->draw = thumb.place;
    slider->normal_src = slider->over_src = thumb.normal;
    slider->disabled_src = thumb.disabled;
    slider->maximum = maximum;
    return slider;
}
