/*
 * Looks up an options page by name, creates its window inside the dialog, and fits the frame and a
 * row of buttons around it. Both ways of opening rely on `lay_out`, which closes the dialog when
 * no page matches. At the end the page's window goes first, then the page, and last the owner's
 * slot and perhaps the object itself.
 */
#include "common/ui/config_container.h"

#include <algorithm>

#include "common/core/core.h"
#include "common/core/text.h"
#include "common/ui/resource.h"
#include "common/ui/window.h"

namespace {

constexpr int side_margin = 10;
constexpr int gap = 5;

// The skin's dialog frame is never narrower.
constexpr int least_width = 297;

void move_to(HWND window, int x, int y) {
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The window keeps its centre.
void resize_client_area(HWND window, int width, int height) {
    const RECT outer = screen_rect_of(window), inner = client_rect_of(window);
    // A client area going from 300 x 200 to 340 x 260 makes the window 40 wider and 60 taller, and
    // moves it 20 left and 30 up.
    const int wider = width - inner.right, taller = height - inner.bottom;
    place_window(window, rect_at(outer.left - wider / 2, outer.top - taller / 2, width_of(outer) + wider,
                                 height_of(outer) + taller));
    keep_on_screen(window);
}

} // namespace

config_container::config_container(const wchar_t* parent_name, const wchar_t* page_name)
    : framed_dialog(IDD_CONFIG_CONTAINER, core::get_common_instance()), parent_name_(or_empty(parent_name)),
      page_name_(or_empty(page_name)) {}

int config_container::modal(HWND owner) {
    return run(owner) == IDOK ? IDOK : IDCANCEL;
}

void config_container::create(HWND owner, bool delete_on_destroy, dialog** owner_slot) {
    // Stored before the window opens, because `on_closed` reads both and the dialog may close
    // during layout.
    delete_on_destroy_ = delete_on_destroy;
    owner_slot_ = owner_slot;
    if (open_hidden(owner) && page_)
        ShowWindow(hwnd, SW_SHOWNORMAL);
}

LRESULT config_container::dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) {
    if (message != msg_page_pressed)
        return framed_dialog::dialog_proc(message, wparam, lparam);
    // A press on the page drags the whole dialog, as if its caption had been caught.
    PostMessageW(hwnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, GetMessagePos());
    return TRUE;
}

bool config_container::is_wanted(config_page& page) const {
    // An empty page name matches nothing, while an empty parent name matches every parent.
    return !page_name_.empty() && equal_ignoring_case(or_empty(page.get_name()), page_name_) &&
           (parent_name_.empty() || equal_ignoring_case(or_empty(page.get_parent_name()), parent_name_));
}

void config_container::lay_out() {
    page_ = find_component<config_page>([this](config_page& page) { return is_wanted(page); });
    if (!page_)
        return close(IDCANCEL);
    page_window_ = page_->create(hwnd, back_color, 0, text_color, 0);
    place_page_and_buttons();
    set_title(page_name_ + L" 설정");
}

void config_container::place_page_and_buttons() {
    const RECT page = screen_rect_of(page_window_);
    const RECT button = screen_rect_of(item(IDC_CONFIG_OK));
    const int width = std::max(least_width, width_of(page) + 2 * side_margin);
    // A page of 400 x 300 with buttons 23 high gives a width of 420, a row at 310 and a client
    // height of 343.
    const int row_top = gap + height_of(page) + gap;
    resize_client_area(hwnd, width, row_top + height_of(button) + side_margin);

    // First in the tab order.
    SetWindowPos(page_window_, HWND_TOP, side_margin, gap, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // The right-hand buttons are placed from the right edge: at a width of 420 and buttons of 75,
    // cancel starts at 335 and OK at 255.
    const int cancel_left = width - side_margin - width_of(button);
    move_to(item(IDC_CONFIG_RESET), side_margin, row_top);
    move_to(item(IDC_CONFIG_OK), cancel_left - gap - width_of(button), row_top);
    move_to(item(IDC_CONFIG_CANCEL), cancel_left, row_top);
}

void config_container::on_command(int id, int) {
    if (!page_)
        return;
    if (id == IDC_CONFIG_OK || id == IDOK) {
        page_->apply();
        close(IDOK);
    } else if (id == IDC_CONFIG_CANCEL) {
        close(IDCANCEL);
    } else if (id == IDC_CONFIG_RESET) {
        page_->reset();
    }
}

void config_container::on_destroy() {
    // The window must go while `page_` is still held. The test skips one that was never created or
    // is already destroyed.
    if (IsChild(hwnd, page_window_))
        DestroyWindow(page_window_);
    page_window_ = nullptr;
    page_.reset();
}

void config_container::on_closed() {
    if (owner_slot_)
        *owner_slot_ = nullptr;
    // Nothing may use the object after this, so the slot is cleared first. Deletion requires an
    // object made with `new`.
    if (delete_on_destroy_)
        delete this;
}
