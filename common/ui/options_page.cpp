#include "common/ui/options_page.h"

#include "common/core/paths.h"
#include "common/core/text.h"
#include "common/ui/window.h"

options_page::options_page(unsigned template_id, const wchar_t* name, const wchar_t* parent_name, HINSTANCE library)
    : template_id_(template_id), library_(library), name_(name), parent_name_(or_empty(parent_name)),
      library_path_(module_file_path(library)) {}

HWND options_page::create(HWND parent, COLORREF back_colour, int back_flag, COLORREF text_colour, int text_flag) {
    if (hwnd)
        DestroyWindow(hwnd);
    back_color = back_flag < 0 ? GetSysColor(COLOR_MENU) : back_colour;
    text_color = text_flag < 0 ? GetSysColor(COLOR_WINDOWTEXT) : text_colour;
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
    if (hwnd)
        on_apply();
}

void options_page::reset() {
    if (hwnd)
        on_reset();
}

LRESULT options_page::dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_LBUTTONDOWN)
        return SendMessageW(GetParent(hwnd), msg_page_pressed, 0, 0);
    const LRESULT result = form::dialog_proc(message, wparam, lparam);

    // The focus stays where it is, for example in the tree from which the page was chosen.
    return message == WM_INITDIALOG ? FALSE : result;
}
