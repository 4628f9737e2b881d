/*
 * Gives a page its window and colours, and carries values between its controls and a settings
 * table. The templates in the header walk the table's rows and call the private methods here,
 * which act by the kind of control. Numbers go through show_control and control_value, text
 * through show_text and control_text; an empty result on the way back makes read_settings leave
 * the caller's value as it was. Without a window, apply and reset do not call their handlers.
 */
#include "common/ui/options_page.h"

#include "common/core/config_var.h"
#include "common/core/paths.h"
#include "common/core/text.h"
#include "common/ui/window.h"

options_page::options_page(unsigned template_id, const wchar_t* name, const wchar_t* parent_name, HINSTANCE library)
    : template_id_(template_id), library_(library), name_(name), parent_name_(or_empty(parent_name)),
      library_path_(module_file_path(library)) {}

HWND options_page::create(HWND parent, COLORREF back_colour, int back_flag, COLORREF text_colour, int text_flag) {
    if (hwnd)
        DestroyWindow(hwnd);
    // Both colours are set before the window is made, because its controls may ask for them while
    // it is being created. A negative flag drops the caller's colour for the system's.
    back_color = back_flag < 0 ? GetSysColor(COLOR_MENU) : back_colour;
    text_color = text_flag < 0 ? GetSysColor(COLOR_WINDOWTEXT) : text_colour;
    // The extended style lets Tab move from the enclosing dialog into the page's own controls.
    if (create_window(library_, template_id_, parent))
        change_extended_style(hwnd, 0, WS_EX_CONTROLPARENT);
    return hwnd;
}

const wchar_t* options_page::get_parent_name() {
    return parent_name_.empty() ? nullptr : parent_name_.c_str();
}

const wchar_t* options_page::get_module_path() {
    return library_path_.c_str();
}

void options_page::apply() {
    // Lives until on_apply has returned, so it spans every setting the handler writes.
    const config_write_burst burst;
    if (hwnd)
        on_apply();
}

void options_page::reset() {
    if (hwnd)
        on_reset();
}

LRESULT options_page::dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) {
    // A press on the page's bare surface is reported to the parent and does not reach the form.
    if (message == WM_LBUTTONDOWN)
        return SendMessageW(GetParent(hwnd), msg_page_pressed, 0, 0);
    const LRESULT result = form::dialog_proc(message, wparam, lparam);

    // The focus stays where it is, for example in the tree from which the page was chosen.
    return message == WM_INITDIALOG ? FALSE : result;
}

void options_page::attach_control(const shown_control& control) {
    if (control.as == setting_control::slider)
        attach_slider(control.id, control.least, control.most, control.slider_label);
}

void options_page::show_control(const shown_control& control, int value) {
    switch (control.as) {
    case setting_control::check_box:
        set_checked(control.id, value != 0);
        break;
    case setting_control::slider:
        set_slider_pos(control.id, value);
        break;
    case setting_control::buttons: {
        const int last = control.button_count - 1;
        for (int index = 0; index < last; ++index)
            set_checked(control.buttons[index], value == index);
        // The last button also stands for every value out of range: with three buttons, 1 checks
        // the second, while 2, 7 and -1 check the third. There must be at least one button.
        set_checked(control.buttons[last], value < 0 || value >= last);
        break;
    }
    case setting_control::list:
        select(control.id, value);
        break;
    case setting_control::edit:
    case setting_control::none:
        break;
    }
}

bool options_page::show_text(const shown_control& control, const std::wstring& text) {
    // Only a list can refuse a text; show_settings then tries the row's default if the row has
    // or_default.
    if (control.as == setting_control::list)
        return select_text(control.id, text);
    set_text(control.id, text);
    return true;
}

std::optional<int> options_page::control_value(const shown_control& control) const {
    switch (control.as) {
    case setting_control::check_box:
        return checked(control.id);
    case setting_control::slider:
        return slider_pos(control.id);
    case setting_control::buttons: {
        int index = 0;
        // The last button is not asked: with three buttons and none checked, the index stops at 2.
        while (index < control.button_count - 1 && !checked(control.buttons[index]))
            ++index;
        return index;
    }
    case setting_control::list:
        if (const int index = selection(control.id); index >= 0)
            return index;
        return std::nullopt;
    case setting_control::edit:
    case setting_control::none:
        break;
    }
    return std::nullopt;
}

std::optional<std::wstring> options_page::control_text(const shown_control& control) const {
    if (control.as != setting_control::list)
        return text(control.id);
    // A list without a choice gives no value at all, whereas an empty edit control gives an empty
    // text, which is stored.
    if (selection(control.id) < 0)
        return std::nullopt;
    return selected_text(control.id);
}
