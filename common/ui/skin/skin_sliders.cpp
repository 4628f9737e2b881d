// A skin's sliders.
#include "common/ui/skin/skin.h"

#include "common/ui/skin/skin_geometry.h"
#include "common/ui/window.h"

#include <algorithm>

namespace {

// The thumb of a slider that reports on release may overhang its track to the right and below.
constexpr int thumb_overhang = 3;

// Upright sliders count from the bottom for the user.
int shown_value(const skin_scroll& slider) {
    // On an upright slider from 0 to 100, position 30 is shown as 70.
    return lies_flat(slider) ? slider.position : slider.minimum + slider.maximum - slider.position;
}

std::wstring value_text(const skin_scroll& slider) {
    return slider.value_label ? slider.value_label(shown_value(slider)) : std::to_wstring(shown_value(slider));
}

// A thumb that stands out of its track across it must leave what it covered behind as it moves.
RECT covered_by_thumb(const skin_scroll& slider, RECT area) {
    const RECT& thumb = slider.draw;
    if (lies_flat(slider)) {
        area.top = std::min(area.top, thumb.top);
        area.bottom = std::max(area.bottom, thumb.bottom);
    } else {
        area.left = std::min(area.left, thumb.left);
        area.right = std::max(area.right, thumb.right);
    }
    return area;
}

} // namespace

// Gives null for a control of another kind as well, so callers test the result before use.
skin_scroll* skin::get_slider(unsigned id) const {
    return dynamic_cast<skin_scroll*>(get_control(id));
}

// Keeps the background that move_thumb later puts back where the thumb stood. The slider's
// rectangles must still be in the region's coordinates here, since they cut directly from the
// region's image.
void skin::prepare_track(skin_scroll& slider, const _region& region) {
    const RECT& track = slider.hit;
    RECT under = track;
    if (slider.report_on_release) {
        under = covered_by_thumb(slider,
                                 {track.left, track.top, track.right + thumb_overhang, track.bottom + thumb_overhang});
        slider.track_image = region.image->copy(under);
    } else if (is_set(slider.track_src)) {
        slider.track_piece = region.image->copy(slider.track_src);
        // The tiled track is not part of the region's image, so it is also drawn on the canvas
        // here, shifted by the region's position.
        slider.track_image = slider.track_piece.tiled(width_of(track), height_of(track));
        slider.track_image.draw_trans(get_dc(), track.left + region.pos.x, track.top + region.pos.y);
    } else {
        under = covered_by_thumb(slider, track);
        slider.track_image = region.image->copy(under);
    }
    // Stored relative to the track, so it still holds after the slider has moved. With the track's
    // top at 50 and a thumb reaching up to 46, the vertical offset is -4.
    slider.track_image_offset = {under.left - track.left, under.top - track.top};
}

// Puts the background back at the old place, moves the thumb's rectangle along the track, and
// draws the thumb at the new one. `offset` is in pixels from the start of the track, not a
// position in the slider's range.
void skin::move_thumb(skin_scroll& slider, int offset) {
    RECT& thumb = slider.draw;
    const POINT under{slider.hit.left + slider.track_image_offset.x, slider.hit.top + slider.track_image_offset.y};
    slider.track_image.transparent_blt(get_dc(), thumb.left, thumb.top, width_of(thumb), height_of(thumb),
                                       thumb.left - under.x, thumb.top - under.y);
    // `thumb` refers to the slider's own rectangle, so the old area has to be invalidated before
    // the next statement overwrites it.
    invalidate(thumb);
    thumb = moved_by(thumb, lies_flat(slider) ? POINT{slider.hit.left + offset - thumb.left, 0}
                                              : POINT{0, slider.hit.top + offset - thumb.top});
    draw_control(slider);
}

// Moves the slider without reporting: no message is posted and `reported_position` stays. A slider
// that is both hidden and disabled is ignored, as is an empty or reversed range, for which
// std::clamp would have no valid bounds or only one value.
void skin::set_position(unsigned id, int position) {
    skin_scroll* slider = get_slider(id);
    if (!slider || !(slider->visible || slider->enabled) || slider->minimum >= slider->maximum)
        return;
    slider->position = std::clamp(position, slider->minimum, slider->maximum);
    move_thumb(*slider, thumb_offset_for_position(*slider));
    // During a drag the tooltip is left to continue_drag, which shows the value alone.
    if (slider->value_label && !slider->dragging && slider->visible && slider->enabled)
        set_tool_text(slider->id, hover_text(*slider).c_str());
}

// Returns -1 when there is no such slider, which a range that reaches below zero can also give as
// a real position.
int skin::get_position(unsigned id) const {
    const skin_scroll* slider = get_slider(id);
    return slider ? slider->position : -1;
}

// The position last posted by report(). It lags behind get_position while a slider that reports on
// release is being dragged, and after set_position.
int skin::get_reported_position(unsigned id) const {
    const skin_scroll* slider = get_slider(id);
    return slider ? slider->reported_position : -1;
}

// Both outputs keep their former values when there is no such slider, so the caller should set
// them beforehand.
void skin::get_range(unsigned id, int& minimum, int& maximum) const {
    if (const skin_scroll* slider = get_slider(id)) {
        minimum = slider->minimum;
        maximum = slider->maximum;
    }
}

// Neither clamps the current position nor moves the thumb; the next set_position does both. A
// child window with the same id receives the same range.
void skin::set_range(unsigned id, int minimum, int maximum) {
    skin_scroll* slider = get_slider(id);
    if (!slider)
        return;
    slider->minimum = minimum;
    slider->maximum = maximum;
    if (const HWND child = GetDlgItem(hwnd_, id))
        SetScrollRange(child, lies_flat(*slider) ? SB_HORZ : SB_VERT, minimum, maximum, FALSE);
}

void skin::set_value_label(unsigned id, std::function<std::wstring(int value)> label) {
    if (skin_scroll* slider = get_slider(id)) {
        slider->value_label = std::move(label);
        update_tool(*slider);
    }
}

std::wstring skin::hover_text(const skin_control& control) const {
    const auto* slider = dynamic_cast<const skin_scroll*>(&control);
    if (!slider || !slider->value_label)
        return control.tooltip_text;
    const std::wstring value = value_text(*slider);
    // A tooltip "Level" and a value "70" give "Level 70".
    return control.tooltip_text.empty() ? value : control.tooltip_text + L" " + value;
}

void skin::begin_drag(skin_scroll& slider, POINT point) {
    SetCapture(hwnd_);
    dragged_slider_ = &slider;
    slider.dragging = true;
    // A press anywhere on the track brings the thumb to the pointer. The thumb follows the
    // pointer's offset and is not snapped to the place of the rounded position.
    const int offset = thumb_offset_for_pointer(slider, point);
    slider.position = position_for_thumb_offset(slider, offset, lies_flat(slider));
    move_thumb(slider, offset);
    set_tool_text(slider.id, value_text(slider).c_str());
}

void skin::continue_drag(POINT point) {
    skin_scroll& slider = *dragged_slider_;
    const int offset = thumb_offset_for_pointer(slider, point);
    slider.position = position_for_thumb_offset(slider, offset, true);
    move_thumb(slider, offset);
    // A labelled value is worth following even where it is reported on release only.
    if (!slider.report_on_release || slider.value_label)
        set_tool_text(slider.id, value_text(slider).c_str());
    if (!slider.report_on_release)
        report(slider);
}

void skin::end_drag() {
    // The member is emptied before the capture is released, so that on_capture_lost cannot end the
    // drag twice. The slider itself lives on, and the reference to it stays good for the report.
    skin_scroll& slider = *std::exchange(dragged_slider_, nullptr);
    slider.dragging = false;
    release_capture_of(hwnd_);
    set_tool_text(slider.id, hover_text(slider).c_str());
    report(slider);
}

void skin::report(skin_scroll& slider) {
    // Stored before the message is posted, so the receiver can already read it. MAKEWPARAM keeps
    // just the low 16 bits of the position, while this field holds it whole. The last parameter
    // carries the slider's id, where a system scroll bar would pass its window handle.
    slider.reported_position = slider.position;
    PostMessageW(hwnd_, lies_flat(slider) ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, slider.position),
                 slider.id);
}
