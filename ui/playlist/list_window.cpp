// The frame round the list: skin, layout, menus and keys.
#include "ui/playlist/list_window.h"

#include <algorithm>

#include "common/core/core.h"
#include "common/core/product.h"
#include "common/services/key_routing.h"
#include "common/ui/messages.h"
#include "common/ui/skin/skin.h"
#include "common/ui/window.h"
#include "contracts/action_manager.h"
#include "contracts/menu_manager.h"
#include "ui/playlist/resource.h"

// Has to run before the layout and colour methods, which use provider_ and skin_ without a test. A
// provider already held is kept when the skin is loaded again.
void list_window::load_skin(bool show_panel) {
    if (!provider_)
        provider_ = first_component<skin_provider>();
    const skin_params params{.hwnd = hwnd, .show_panel = show_panel};
    skin_ = provider_->create_skin(traits_.skin_type, &params);
}

void list_window::unload_skin() {
    // skin_ is cleared before the skin is destroyed, so a message handled meanwhile finds none,
    // and a second call destroys nothing. The provider is let go last because it does the
    // destroying.
    if (std::exchange(skin_, nullptr))
        provider_->destroy_skin(traits_.skin_type);
    provider_.reset();
}

void list_window::set_up_list(COLORREF text_colour, COLORREF selection_colour) {
    scroll_slider_.init(GetDlgItem(hwnd, IDC_ROW_SCROLL));
    scroll_slider_.set_vertical(true);
    scroll_slider_.set_thumb(provider_->get_element(traits_.skin_type, traits_.slider_thumb), nullptr, true);
    scroll_slider_.set_range(0, 0);
    scroll_slider_.draw_focus_rect(false, false);

    view.text_colour = text_colour;
    view.selection_colour = selection_colour;
    // The colour is read from the skin's own picture, so the skin must be loaded by now.
    view.back_colour = skin_colour_in(traits_.colour_sample_rect);
    view.init(GetDlgItem(hwnd, IDC_ROWS));
    view.setup(&scroll_slider_);
}

// Holds the size between 0 and the whole virtual screen, so a width of -5 becomes 0. A skin that
// can't be resized keeps its size, but the controls are laid out all the same.
void list_window::set_size(int width, int height) {
    const int widest = GetSystemMetrics(SM_CXVIRTUALSCREEN), tallest = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    if (provider_->is_resizable(traits_.skin_type))
        skin_->refresh_resize_skin({0, 0, std::clamp(width, 0, widest), std::clamp(height, 0, tallest)}, true);
    relayout();
}

// The provider's rectangles are those of the skin's design size, and the growth is added to them.
// If the window has grown by 100 by 50, a list at (10, 40, 210, 340) becomes (10, 40, 310, 390),
// while the slider moves 100 to the right and gets 50 taller but no wider.
void list_window::lay_out_list() {
    const SIZE extra = growth();
    const RECT& list = *provider_->get_rect(traits_.skin_type, traits_.list_rect);
    view.place({list.left, list.top, list.right + extra.cx, list.bottom + extra.cy});

    const RECT& track = *provider_->get_rect(traits_.skin_type, traits_.slider_rect);
    const dib channel = provider_->get_element(traits_.skin_type, traits_.slider_tile)
                            ->tiled(width_of(track), height_of(track) + extra.cy);
    // An opaque channel: the colour of its corner is part of the picture.
    scroll_slider_.set_channel(&channel, nullptr, false);
    place_window(scroll_slider_.hwnd,
                 rect_at(track.left + extra.cx, track.top, channel.get_width(), channel.get_height()));
}

// How far the canvas exceeds the design size: zero for a skin at that size, negative for a smaller
// one.
SIZE list_window::growth() const {
    const RECT& design = *provider_->get_window_rect(traits_.skin_type);
    const dib& canvas = skin_->get_canvas();
    return {canvas.get_width() - width_of(design), canvas.get_height() - height_of(design)};
}

// Takes the pixel in the middle of the rectangle, whose place is not shifted by growth.
COLORREF list_window::skin_colour_in(int rect_id) const {
    const RECT& sample = *provider_->get_rect(traits_.skin_type, rect_id);
    return skin_->get_canvas().get_pixel((sample.left + sample.right) / 2, (sample.top + sample.bottom) / 2);
}

// Gives screen coordinates, as the menus need. For a button that the skin lacks, the result is an
// empty rectangle at the corner of the client area.
RECT list_window::button_rect(unsigned id) const {
    const skin_control* button = skin_->get_control(id);
    RECT rect = button ? button->draw : RECT{};
    MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

void list_window::show_menu(int menu, POINT point, UINT flags, bool for_selection) {
    if (const auto menus = first_component<menu_manager>()) {
        menus->prepare_menu(menu);
        // Owns the menu handle until track_menu has returned, by which time the menu is closed.
        const unique_menu popup(menus->create_hmenu());
        track_menu(*menus, popup.get(), point, flags, for_selection);
    }
}

// The selection is read once the menu has closed: the list may change while it is open.
void list_window::track_menu(menu_manager& menus, HMENU popup, POINT point, UINT flags, bool for_selection) {
    // TPM_RETURNCMD makes the call return the chosen id instead of posting a command. Zero means
    // that the menu was dismissed.
    const int command = TrackPopupMenu(popup, flags | TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, point.x, point.y,
                                       0, hwnd, nullptr);
    if (command > 0)
        menus.execute(command, for_selection ? view.selected_entries() : selection());
}

void list_window::show_add_menu() {
    const RECT button = button_rect(traits_.add_button);
    // The point is the button's top left corner, and TPM_BOTTOMALIGN makes the menu open upwards
    // from there.
    show_menu(traits_.add_menu, {button.left, button.top}, TPM_BOTTOMALIGN, false);
}

void list_window::show_delete_menu() {
    const RECT button = button_rect(traits_.delete_button);
    show_menu(traits_.delete_menu, {button.left, button.top}, TPM_BOTTOMALIGN, true);
}

bool list_window::pretranslate_message(MSG* message) {
    // The selection goes along as a function, so it is not gathered unless the function is called.
    // Returning false lets the message go on to its usual handling even when a key was bound.
    run_key_bindings(*message, {hwnd, traits_.key_scope, traits_.key_context, [&] { return view.selected_entries(); }});
    return false;
}

LRESULT list_window::dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_NOTIFY:
        if (wparam != IDC_ROWS)
            return FALSE;
        return answer(on_list_notification(*reinterpret_cast<NMHDR*>(lparam)));
    case msg_slider_moving:
    case msg_slider_moved:
        if (wparam != IDC_ROW_SCROLL)
            return FALSE;
        // The list follows the slider during the drag as well as at its end. At the end the focus
        // returns to the list, so that the keys work there again.
        view.scroll_to(static_cast<int>(lparam));
        if (message == msg_slider_moved)
            SetFocus(view.hwnd);
        return TRUE;
    case msg_skin_resized:
        relayout();
        return TRUE;
    case WM_WINDOWPOSCHANGED:
        // A minimised window has no useful place on the screen, so the last one before it is kept.
        // The message goes on to the default handling, which derives WM_SIZE and WM_MOVE from it.
        if (!IsIconic(hwnd))
            restored_rect_ = screen_rect_of(hwnd);
        return FALSE;
    case WM_PAINT:
        // The skin has painted.
        return skin_ != nullptr;
    default:
        return FALSE;
    }
}

LRESULT list_window::on_list_notification(NMHDR& notification) {
    // The cast fits the two click codes handled below. For other codes the structure may be a
    // different one, so `click` must not be read there.
    const auto& click = reinterpret_cast<const NMITEMACTIVATE&>(notification);
    if (notification.code == static_cast<UINT>(NM_DBLCLK)) {
        // A double click beside the rows carries item -1, so the entry is tested before it is
        // played.
        if (playlist* list = view.active_playlist(); list && list->entry_at(click.iItem))
            play_entries({list->entry_at(click.iItem)});
        return 0;
    }
    if (notification.code == static_cast<UINT>(NM_RCLICK)) {
        POINT point = click.ptAction;
        // The click is given in the list's client coordinates, the menu wants screen coordinates.
        ClientToScreen(view.hwnd, &point);
        show_menu(traits_.row_menu, point, 0, true);
        return TRUE;
    }
    // Other notifications go back to the list control itself, and its answer becomes the reply.
    return SendMessageW(view.hwnd, msg_reflected_notify, IDC_ROWS, reinterpret_cast<LPARAM>(&notification));
}

void list_window::show_message(const wchar_t* text) const {
    MessageBoxW(hwnd, text, product_name, MB_OK);
}

// Returns true after telling the user, and the caller then gives up its command. Without an active
// playlist it returns false, so callers still have to test for one.
bool list_window::refuses_while_busy() {
    playlist* list = view.active_playlist();
    if (!list || !list->is_busy())
        return false;
    show_message(L"현재 목록창에 리스트업 중입니다\n완료후 작업이 가능합니다");
    return true;
}
