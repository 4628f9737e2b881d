/*
 * Runs the skinned window of the main player's list and writes the playlist's name, total time and
 * add progress into the skin's picture. Button ids arrive as WM_COMMAND and are looked up in one
 * table, and messages not handled here go to list_window. relayout keeps a copy of the bare
 * caption strip, which refresh_caption puts back before it draws new text; while there is no copy,
 * refresh_caption returns at once. open_window points to the window from the end of on_create
 * until on_destroy, and instance hands it to callers elsewhere.
 */
#include "ui/playlist/playlist_window.h"

#include "common/core/add_progress.h"
#include "common/core/core.h"
#include "common/core/text.h"
#include "common/ui/skin/skin.h"
#include "common/ui/window.h"
#include "contracts/action_manager.h"
#include "contracts/action_set.h"
#include "contracts/menu_manager.h"
#include "contracts/play_manager.h"
#include "contracts/skin_ids.h"
#include "contracts/window_snapper.h"
#include "ui/app_settings.h"
#include "ui/playlist/list_texts.h"
#include "ui/playlist/resource.h"

namespace {

constexpr POINT caption_place{73, 2};
constexpr int caption_height = 16;
// What the caption leaves free of the window's width.
constexpr int caption_margins = 96;
// While an add runs, its progress is drawn this often, also when its files give no rows.
constexpr UINT_PTR progress_timer = 0x5652;
constexpr UINT progress_ms = 200;

playlist_window* open_window = nullptr;

// An id that is not in the table runs nothing. Several of the commands are list_window's own,
// which convert to pointers to members of playlist_window.
const std::pair<unsigned, void (playlist_window::*)()> buttons[] = {
    {playlist_control::close, &playlist_window::hide_command},
    {playlist_control::add, &playlist_window::show_add_menu},
    {playlist_control::remove, &playlist_window::show_delete_menu},
    {playlist_control::save, &playlist_window::save_playlist_command},
    {playlist_control::file_info, &playlist_window::file_info_command},
    {playlist_control::sort, &playlist_window::show_sort_menu},
    {playlist_control::scroll_down, &playlist_window::scroll_line_down},
    {playlist_control::scroll_up, &playlist_window::scroll_line_up},
    {playlist_control::manage, &playlist_window::show_operation_menu},
};

} // namespace

playlist_window::playlist_window()
    : list_window({.main_player = true,
                   .skin_type = skin_playlist_window,
                   .list_rect = playlist_rect::list,
                   .slider_rect = playlist_rect::scroll_track,
                   .colour_sample_rect = playlist_rect::colour_sample,
                   .slider_tile = playlist_element::scroll_tile,
                   .slider_thumb = playlist_element::scroll_thumb,
                   .add_button = playlist_control::add,
                   .delete_button = playlist_control::remove,
                   .row_menu = playlist_menu,
                   .add_menu = playlist_add_menu,
                   .delete_menu = playlist_del_menu,
                   .key_context = playlist_window_context,
                   .key_scope = &playlist_window_scope}) {}

playlist_window::~playlist_window() {
    // An object whose window was never made must not clear the pointer to another.
    if (open_window == this)
        open_window = nullptr;
}

playlist_window* playlist_window::instance() {
    return open_window;
}

bool playlist_window::open(HWND owner) {
    return hwnd || create_window(get_module_instance(), IDD_PLAYLIST, owner);
}

void playlist_window::set_shown(bool shown) {
    shown_ = shown;
    // SW_SHOWNA shows the window without activating it, so the focus stays where it was.
    ShowWindow(hwnd, shown ? SW_SHOWNA : SW_HIDE);
}

LRESULT playlist_window::dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_INITDIALOG:
        on_create();
        return TRUE;
    case WM_COMMAND:
        on_command(LOWORD(wparam));
        return TRUE;
    case WM_RBUTTONUP: {
        POINT point = point_of(lparam);
        ClientToScreen(hwnd, &point);
        show_menu(playlist_operation_menu, point, 0, false);
        return TRUE;
    }
    case msg_rows_changed:
        refresh_caption();
        return TRUE;
    case WM_TIMER:
        // Only the progress timer is handled here; list_window has to get the others.
        if (wparam != progress_timer)
            return list_window::dialog_proc(message, wparam, lparam);
        refresh_caption();
        return TRUE;
    case WM_CLOSE:
        // The window is made only once, so it must outlast Alt+F4.
        hide_command();
        return TRUE;
    case WM_DESTROY:
        on_destroy();
        return TRUE;
    default:
        return list_window::dialog_proc(message, wparam, lparam);
    }
}

// The order matters: the skin supplies the total time's rectangle, which must be read before
// relayout shifts it, and relayout also lays out the list, which set_up_list has prepared by then.
void playlist_window::on_create() {
    if (const auto snapper = first_component<window_snapper>())
        snapper->register_window(hwnd);
    load_skin(false);
    total_time_place_ = skin_->get_static(playlist_static::total_time)->rect;
    set_up_list(provider_->get_playlist_colour(), provider_->get_playlist_colour_2());
    relayout();
    open_window = this;
}

void playlist_window::on_destroy() {
    open_window = nullptr;
    playlist_place{.shown = shown_, .frame = restored_rect()}.save();
    caption_background_.clear();
    unload_skin();
}

void playlist_window::on_command(unsigned id) {
    for (const auto& [button, command] : buttons)
        if (button == id)
            (this->*command)();
}

// The skin has just composed its picture anew, without the caption and the total time.
void playlist_window::relayout() {
    const dib& canvas = skin_->get_canvas();
    // Taken before refresh_caption draws, or old text would stay in the picture. A canvas 300 wide
    // gives a strip of 204, from 73 to 277.
    caption_background_ =
        canvas.copy(rect_at(caption_place.x, caption_place.y, canvas.get_width() - caption_margins, caption_height));
    // Starts from the skin's own place each time. Shifting the current rectangle would add the
    // growth again at every layout: 10 with a growth of 100 would become 110, then 210.
    RECT& total_time = skin_->get_static(playlist_static::total_time)->rect = total_time_place_;
    OffsetRect(&total_time, growth().cx, growth().cy);
    lay_out_list();
}

void playlist_window::refresh_caption() {
    playlist* list = view.active_playlist();
    if (!list || caption_background_.empty())
        return;
    // Adding 0.5 makes a cut to a whole number round instead: 61.7 goes in as 62.2.
    skin_->set_caption(playlist_static::total_time, hours_text(list->total_length() + 0.5).c_str());
    skin_->set_static_visible(playlist_static::total_time, true);

    const RECT box = rect_at(caption_place.x, caption_place.y, caption_background_.get_width(), caption_height);
    caption_background_.draw(skin_->get_dc(), box.left, box.top);
    std::wstring caption = format_wide(L"(현재 목록 창 - %s)", list->get_name());
    // Also between the files of a drop, when no list is busy.
    const auto progress = add_progress::of_this_thread();
    if (progress) {
        // Before the name, which the ellipsis shortens first.
        caption = progress_text(*progress) + L" " + caption;
        // Setting a running timer again only restarts it. Each tick comes back here, and the first
        // that finds no progress draws the caption without it and stops the timer.
        SetTimer(hwnd, progress_timer, progress_ms, nullptr);
    } else {
        KillTimer(hwnd, progress_timer);
    }
    dib(width_of(box), height_of(box))
        .draw_text(skin_->get_dc(), box.left, box.top, caption.c_str(),
                   {.colour = RGB(255, 255, 255), .face = L"굴림", .points = 8},
                   DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    // The text so far is only in the skin's picture; this brings it to the screen, without erasing
    // first.
    InvalidateRect(hwnd, &box, FALSE);
}

void playlist_window::show_sort_menu() {
    const auto menus = first_component<menu_manager>();
    if (!menus)
        return;
    menus->prepare_group(menu_position::playlist, L"Standard Playlist2", L"정렬");
    // Owns the menu and its submenu, so it must live until track_menu returns.
    const unique_menu group(menus->create_hmenu());
    const RECT button = button_rect(playlist_control::sort);
    // The menu's lower edge sits on the button's top, so it opens upwards.
    if (const HMENU orders = GetSubMenu(group.get(), 0))
        track_menu(*menus, orders, {button.left, button.top}, TPM_BOTTOMALIGN, false);
}

void playlist_window::show_operation_menu() {
    const RECT button = button_rect(playlist_control::manage);
    show_menu(playlist_operation_menu, {button.left, button.bottom}, 0, false);
}
