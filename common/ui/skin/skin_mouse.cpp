// What the pointer does to a skin's controls.
#include "common/ui/skin/skin.h"

#include "common/ui/window.h"

#include <utility>

namespace {

constexpr UINT repeat_interval_ms = 100;
constexpr WPARAM move_with_mouse = SC_MOVE + 1;

// A list item is also a skin_button by class, but its type differs, so it gives null here and
// posts no command.
skin_button* push_button(skin_control& control) {
    return control.type == control_button ? dynamic_cast<skin_button*>(&control) : nullptr;
}

} // namespace

// A running resize, drag or repeat takes the movement for itself, and the hot control does not
// change meanwhile. Over a grip no control is hot.
void skin::on_mouse_move(POINT point) {
    if (resize_)
        continue_resize(point);
    else if (dragged_slider_)
        continue_drag(point);
    else if (!repeat_control_)
        set_hot(grip_at(point) ? nullptr : find_control(point));
}

void skin::set_hot(skin_control* control) {
    if (control == hot_control_)
        return;
    refresh();
    hot_control_ = control;
    if (!control)
        return;
    draw_control(*control, look::hover);
    // Windows drops a TME_LEAVE request once it has reported the leave, so it is made anew for
    // each hot control.
    TRACKMOUSEEVENT until_it_leaves{sizeof until_it_leaves, TME_LEAVE, hwnd_};
    TrackMouseEvent(&until_it_leaves);
}

void skin::on_lbutton_down(POINT point) {
    // Ends a gesture whose release never arrived, before a new one begins.
    on_capture_lost();
    if (const _resize_region* piece = grip_at(point))
        return begin_resize(*piece);
    for (const auto& control : controls_) {
        if (!PtInRect(&control->hit, point))
            continue;
        const skin_button* button = push_button(*control);
        // A button with a release command posts its id on the press and the other command in
        // click(). A visible auto-repeat button is left out because press() posts for it. This
        // comes before the test of visibility, so a hidden button posts too, and the search then
        // goes on to the controls after it.
        if (button && button->release_command && !(button->auto_repeat && button->visible))
            post_command(button->id);
        if (control->visible)
            return press(*control, point);
    }
    // No visible control took the press, so it moves the window. The system's move loop needs the
    // mouse, hence the release of the capture first.
    release_capture_of(hwnd_);
    PostMessageW(hwnd_, WM_SYSCOMMAND, move_with_mouse, 0);
}

void skin::press(skin_control& control, POINT point) {
    set_hot(&control);
    const skin_button* button = push_button(control);
    if (button && button->auto_repeat) {
        SetCapture(hwnd_);
        repeat_control_ = &control;
        // The first command goes out at once, without waiting 100 ms for the timer.
        post_command(control.id);
        SetTimer(hwnd_, repeat_timer, repeat_interval_ms, nullptr);
    } else if (button) {
        draw_control(control, look::pressed);
    } else if (auto* slider = dynamic_cast<skin_scroll*>(&control); slider && slider->enabled) {
        begin_drag(*slider, point);
    }
}

void skin::on_lbutton_up(POINT point) {
    if (resize_)
        finish_resize();
    else if (repeat_control_)
        end_repeat();
    else if (dragged_slider_)
        end_drag();
    else if (skin_control* control = active_control_at(point))
        click(*control);
}

void skin::click(skin_control& control) {
    set_hot(&control);
    if (control.type == control_list_item)
        select_list_item(control);
    if (const skin_button* button = push_button(control)) {
        // An auto-repeat button has already posted its command while it was held, so its release
        // adds none.
        if (!button->auto_repeat)
            post_command(button->release_command ? button->release_command : button->id);
        draw_control(control, look::hover);
    }
}

// No release will follow. A slider reports where it stands; a resize is given up.
void skin::on_capture_lost() {
    if (resize_)
        end_resize();
    if (repeat_control_)
        end_repeat();
    if (dragged_slider_)
        end_drag();
}

void skin::end_repeat() {
    // Cleared before the capture is released, so that on_capture_lost cannot end the repeat again.
    repeat_control_ = nullptr;
    KillTimer(hwnd_, repeat_timer);
    release_capture_of(hwnd_);
}

// Where controls overlap, the first one added that is both visible and enabled wins.
skin_control* skin::active_control_at(POINT point) const {
    for (const auto& control : controls_)
        if (control->visible && control->enabled && PtInRect(&control->hit, point))
            return control.get();
    return nullptr;
}

void skin::post_command(unsigned id) {
    PostMessageW(hwnd_, WM_COMMAND, id, drawn_control);
}
