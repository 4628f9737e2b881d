/*
 * Runs the menu buttons' popups one at a time, each built anew by the `menu_manager`. `open` does
 * not return while a popup is up; `tick`, called meanwhile, notes the button under the mouse in
 * `next_button_` and ends the popup, and the loop in `open` goes on with that button. The two free
 * functions show popups that have no such hand-over.
 */
#include "ui/main_window/menu_buttons.h"

#include "common/core/core.h"
#include "common/core/handles.h"
#include "contracts/menu_manager.h"

namespace {

// Gives the chosen command's id, or 0 when the popup closes without a choice. The owner is not
// notified, so the caller has to run the command.
int track(HMENU menu, HWND owner, POINT at, UINT flags) {
    return TrackPopupMenu(menu, flags | TPM_NONOTIFY | TPM_RETURNCMD, at.x, at.y, 0, owner, nullptr);
}

} // namespace

void menu_buttons::open(unsigned button) {
    const auto menus = first_component<menu_manager>();
    if (!menus || open_button_)
        return;
    GetCursorPos(&last_cursor_);
    int chosen = 0;
    for (next_button_ = button; next_button_ && skin_.control_rect(*next_button_);) {
        // Emptying `next_button_` ends the loop after this popup unless `tick` fills it again.
        // `open_button_` stays set throughout, which makes a nested `open` return at once.
        button = *(open_button_ = std::exchange(next_button_, std::nullopt));
        const RECT place = *skin_.control_rect(button);
        menus->prepare_menu(button - main_control::first_menu);
        const unique_menu popup(menus->create_hmenu());
        skin_.set_check(button, true);
        chosen = track(popup.get(), skin_.window(), {place.left, place.bottom}, TPM_RIGHTBUTTON);
        skin_.set_check(button, false);
    }
    // Reset before the command runs, since that may open a menu itself.
    open_button_.reset();
    drop_closing_click(button);
    if (chosen > 0)
        menus->execute(chosen, {});
}

void menu_buttons::on_left_button_down(POINT screen_point) {
    if (const auto button = button_at(screen_point))
        open(*button);
}

void menu_buttons::tick() {
    POINT cursor{};
    if (!open_button_ || !GetCursorPos(&cursor))
        return;
    // A mouse that merely lies on a button must not take over a menu opened by key.
    const POINT before = std::exchange(last_cursor_, cursor);
    const auto button = button_at(cursor);
    if (button && button != open_button_ && (before.x != cursor.x || before.y != cursor.y)) {
        next_button_ = button;
        // Makes the tracking call in `open` return 0, so that no command runs for the popup that
        // is left.
        EndMenu();
    }
}

std::optional<unsigned> menu_buttons::button_at(POINT screen_point) const {
    for (unsigned button = main_control::first_menu; button <= main_control::last_menu; ++button)
        if (const auto place = skin_.control_rect(button); place && PtInRect(&*place, screen_point))
            return button;
    return std::nullopt;
}

// A click outside a popup closes it and then reaches the window, where one on the same button would open it again.
void menu_buttons::drop_closing_click(unsigned button) const {
    // The message is compared as well because PeekMessageW hands out WM_QUIT whatever the filter.
    // A click elsewhere stays in the queue.
    for (UINT press : {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK})
        if (MSG click; PeekMessageW(&click, skin_.window(), press, press, PM_NOREMOVE) && click.message == press &&
                       button_at(click.pt) == button)
            PeekMessageW(&click, skin_.window(), press, press, PM_REMOVE);
}

void track_main_popup(HWND owner, POINT screen_point) {
    if (const auto menus = first_component<menu_manager>())
        menus->track_main_popup(owner, screen_point.x, screen_point.y, TPM_RIGHTBUTTON);
}

bool track_group_popup(const main_skin& skin, const group_popup& popup) {
    const auto menus = first_component<menu_manager>();
    const auto place = skin.control_rect(popup.button);
    if (!menus || !place)
        return false;
    menus->prepare_group(popup.position, popup.group, popup.part);
    const unique_menu whole(menus->create_hmenu());
    // The group is the first submenu of `whole`, and the part the first submenu of that. Both are
    // destroyed along with `whole`, which must therefore outlive the tracking.
    HMENU shown = GetSubMenu(whole.get(), 0);
    if (shown && popup.part)
        shown = GetSubMenu(shown, 0);
    if (!shown)
        return false;
    const int chosen = popup.opens_upward ? track(shown, skin.window(), {place->left, place->top}, TPM_BOTTOMALIGN)
                                          : track(shown, skin.window(), {place->left, place->bottom}, 0);
    if (chosen > 0)
        menus->execute(chosen, {});
    return true;
}
