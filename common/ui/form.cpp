/*
 * Puts a skinned control object over each label, toggle and push button of a dialog's template,
 * and turns the window's messages into calls to the virtual handlers. WM_INITDIALOG runs `set_up`,
 * which makes the background brush and skins the children, and then `on_create`, where sliders,
 * lists and progress bars are attached by hand. The control objects belong to `controls_` and are
 * later found again through their window handles. They outlive the window: the next `set_up` or
 * the form's own destruction frees them, while the brush and slider labels go at WM_NCDESTROY.
 */
#include "common/ui/form.h"

#include <cassert>

#include "common/core/text.h"
#include "common/ui/bitmap_button.h"
#include "common/ui/bitmap_scroll.h"
#include "common/ui/bitmap_sliderx.h"
#include "common/ui/list_ctrl.h"
#include "common/ui/progress_ctrl.h"
#include "common/ui/staticx.h"
#include "common/ui/window.h"

namespace {

enum class role { label, toggle, push_button, other };

// Sorts a child by window class first and button type second, because a group box is also a
// "Button" window yet is drawn as a label. Edits, lists and owner-drawn buttons come out as
// `other` and get no control object.
role role_of(HWND child) {
    if (has_window_class(child, L"Static"))
        return role::label;
    if (!has_window_class(child, L"Button"))
        return role::other;
    switch (window_style(child) & BS_TYPEMASK) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
        return role::push_button;
    case BS_GROUPBOX:
        return role::label;
    case BS_OWNERDRAW:
        return role::other;
    // What remains are the check box and radio button types, automatic or not.
    default:
        return role::toggle;
    }
}

template <class Control>
Control* control_of(HWND window) {
    // An attached object of another type gives null as well, so callers can use this to ask what a
    // window is.
    return dynamic_cast<Control*>(subclass::from_window(window));
}

// The caller must have attached a `Control` to the window first; the assert checks that in debug
// builds only.
template <class Control>
Control& attached(HWND window) {
    Control* control = control_of<Control>(window);
    assert(control && "the control has not been attached");
    return *control;
}

} // namespace

form::form() = default;
form::~form() = default;

// Each control has its own heap allocation, so the returned reference stays valid when `controls_`
// grows.
template <class Control>
Control& form::add_control() {
    return static_cast<Control&>(*controls_.emplace_back(std::make_unique<Control>()));
}

LRESULT form::dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_INITDIALOG:
        set_up();
        on_create();
        return TRUE;
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
        return brush_for(reinterpret_cast<HDC>(wparam), reinterpret_cast<HWND>(lparam));
    case WM_COMMAND:
        on_command(LOWORD(wparam), HIWORD(wparam));
        return TRUE;
    case WM_NOTIFY: {
        // A handler may close the dialog and so delete this object.
        const HWND window = hwnd;
        const LRESULT result = route_notification(*reinterpret_cast<NMHDR*>(lparam));
        // A dialog procedure's return value only says that WM_NOTIFY was handled; the result
        // itself travels in DWLP_MSGRESULT. The saved handle is used because `this` may be gone by
        // now.
        SetWindowLongPtrW(window, DWLP_MSGRESULT, result);
        return TRUE;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
        return follow_list_bar(reinterpret_cast<HWND>(lparam));
    // Here `wparam` is the slider's id and `lparam` its position. The tooltip is brought up to
    // date before the handler runs.
    case msg_slider_moving:
    case msg_slider_moved:
        update_slider_label(static_cast<int>(wparam));
        on_slider(static_cast<int>(wparam), static_cast<int>(lparam));
        return TRUE;
    case WM_TIMER:
        on_timer(wparam);
        return TRUE;
    case WM_DESTROY:
        // WM_DESTROY reaches the dialog before its children are destroyed, so the handler can
        // still read their values.
        on_destroy();
        let_statics_free_their_fonts(hwnd);
        return FALSE;
    case WM_NCDESTROY:
        back_brush_.reset();
        slider_labels_.clear();
        return FALSE;
    default:
        return FALSE;
    }
}

void form::set_up() {
    // The last window's controls are kept until now: one of them may still have been running as it closed the dialog.
    controls_.clear();
    // `back_color` is read once here, so a later change would reach the text background in
    // `brush_for` but not this brush.
    back_brush_.reset(CreateSolidBrush(back_color));
    for (HWND child : child_windows(hwnd))
        skin_child(child);
}

void form::skin_child(HWND child) {
    const text_style font;
    switch (role_of(child)) {
    case role::label:
        add_control<staticx>().init(child, font.face.c_str(), font.points, false, text_color, false, back_color);
        // Only SS_LEFT, SS_CENTER and SS_RIGHT (0 to 2) are wrapped. Icons start at 3, and a group
        // box, whose BS_GROUPBOX is 7 in the same bits, is left out too.
        if ((window_style(child) & SS_TYPEMASK) <= SS_RIGHT)
            wrap_at_spaces(child);
        break;
    case role::toggle:
        change_style(child, 0, BS_FLAT);
        add_control<toggle_button>().init(child, font.face.c_str(), font.points, false, text_color, false, back_color);
        break;
    case role::push_button:
        add_control<bitmap_button>().init_standard(child);
        break;
    case role::other:
        give_tree_buttons_room(child);
        break;
    }
}

// Only `attach_list` gives a list bars of its own, so the lists to ask are among the controls kept here; looking them
// up among the children would ask Wine's server about each child on every step of a scroll.
bool form::follow_list_bar(HWND bar) {
    for (const std::unique_ptr<subclass>& control : controls_)
        if (auto* rows = dynamic_cast<list_ctrl*>(control.get());
            rows && rows->subclassed && rows->follow_scroll_bar(bar))
            return true;
    // FALSE leaves the scroll message to the default handling.
    return false;
}

// A child is first asked for its own brush, and a nonzero answer wins. A zero answer from an edit
// or combo box is passed on as it is, which leaves the colours to the system; other children get
// the form's colours.
LRESULT form::brush_for(HDC dc, HWND child) const {
    // WM_CTLCOLORDLG carries the dialog's own handle, and there is no child to ask.
    if (child != hwnd) {
        const LRESULT own =
            SendMessageW(child, msg_skin_ctlcolor, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(child));

        // Read-only and disabled boxes ask too, and keep the system's colours.
        if (own || has_window_class(child, L"Edit") || has_window_class(child, L"ComboBox"))
            return own;
    }
    SetTextColor(dc, text_color);
    SetBkColor(dc, back_color);
    return reinterpret_cast<LRESULT>(back_brush_.get());
}

// Custom drawing of an attached list goes back to the list's own control, so `on_notify` does not
// see it.
LRESULT form::route_notification(NMHDR& notification) {
    if (notification.code == static_cast<UINT>(NM_CUSTOMDRAW) && control_of<list_ctrl>(notification.hwndFrom))
        return SendMessageW(notification.hwndFrom, msg_reflected_notify, notification.idFrom,
                            reinterpret_cast<LPARAM>(&notification));
    return on_notify(notification);
}

bitmap_sliderx& form::attach_slider(int id, int min, int max, const wchar_t* label_format) {
    // The format is copied into the function, so the caller's string need not outlive the call. It
    // must take exactly one int.
    return attach_slider(id, min, max, [format = std::wstring(label_format)](int position) {
        return format_wide(format.c_str(), position);
    });
}

bitmap_sliderx& form::attach_slider(int id, int min, int max, slider_label label) {
    auto& control = add_control<bitmap_sliderx>();
    control.init_standard(item(id), back_color);
    control.set_range(min, max);
    // The label is stored before the first position is set, so the tooltip is right from the
    // start: with a minimum of 10 and L"%d" it reads "10".
    slider_labels_[id] = std::move(label);
    set_slider_pos(id, min);
    return control;
}

int form::slider_pos(int id) const {
    return slider(id).get_pos();
}

void form::set_slider_pos(int id, int position) {
    slider(id).set_pos(position);
    update_slider_label(id);
}

void form::update_slider_label(int id) {
    // A slider attached without a label has an empty function here, and calling that would throw.
    if (const auto label = slider_labels_.find(id); label != slider_labels_.end() && label->second)
        slider(id).set_tooltip_text(label->second(slider_pos(id)).c_str());
}

list_ctrl& form::attach_list(int id, int v_scroll_id, int h_scroll_id) {
    const auto attach_bar = [this](int bar_id, bool vertical) -> bitmap_scroll* {
        // An id of 0 means that the list has no such bar.
        if (bar_id == 0)
            return nullptr;
        auto& bar = add_control<bitmap_scroll>();
        bar.init_standard(item(bar_id), 0, vertical);
        return &bar;
    };
    auto& control = add_control<list_ctrl>();
    // The bars are handed over before `init`, and placed only when the list and both bars are
    // attached.
    control.v_scroll = attach_bar(v_scroll_id, true);
    control.h_scroll = attach_bar(h_scroll_id, false);
    control.init(item(id));
    control.place_scroll_bars();
    return control;
}

progress_ctrl& form::attach_progress(int id) {
    const text_style font;
    auto& control = add_control<progress_ctrl>();
    control.init(item(id), white_color, RGB(0, 0, 255), false, font.face.c_str(), font.points, false);
    return control;
}

bitmap_sliderx& form::slider(int id) const {
    return attached<bitmap_sliderx>(item(id));
}

list_ctrl& form::list(int id) const {
    return attached<list_ctrl>(item(id));
}

progress_ctrl& form::progress(int id) const {
    return attached<progress_ctrl>(item(id));
}
