#include "ui/main_window/main_dialog.h"

#include "common/core/core.h"
#include "common/core/text.h"
#include "common/services/key_routing.h"
#include "common/ui/window.h"
#include "common/ui/window_place.h"
#include "contracts/action_manager.h"
#include "contracts/action_set.h"
#include "contracts/app_lifecycle.h"
#include "contracts/media_key_poller.h"
#include "contracts/session_manager.h"
#include "ui/main_window/main_commands.h"
#include "ui/main_window/resource.h"
#include "ui/main_window/snapper.h"
#include "ui/main_window/system_tray.h"
#include "ui/main_window/track_time.h"
#include "ui/mini_player/mini_player_window.h"

namespace {

constexpr unsigned tick_ms = 100;
constexpr int volume_per_notch = 50;

main_dialog* open_dialog = nullptr;

constexpr struct {
    unsigned id;
    void (*run)();
} button_commands[] = {
    {main_control::minimize, minimize_command},
    {main_control::switch_mode, toggle_small_mode},
    {main_control::close, close_command},
    {main_control::playlist, toggle_playlist_window},
    {main_control::library, show_library_menu},
    {main_control::mini_player, toggle_mini_player_window},
    {main_control::video, show_video_notice},
    {main_control::broadcast, open_cast_window},
    {main_control::open, open_file_command},
    {main_control::play, play_command},
    {main_control::pause, pause_command},
    {main_control::stop, stop_command},
    {main_control::previous, previous_command},
    {main_control::next, next_command},
    {main_control::record, open_record_window},
    {main_control::toggle_panel, toggle_eq_panel},
    {main_control::mute, mute_command},
    {main_control::time_display, toggle_time_display},
    {main_control::equalizer_off, toggle_eq},
    {main_control::equalizer_on, toggle_eq},
    {main_control::equalizer_reset, reset_eq},
    {main_control::equalizer_presets, show_eq_preset_menu},
    {main_control::headphone_off, toggle_headphone},
    {main_control::headphone_on, toggle_headphone},
    {main_control::headphone_reset, reset_headphone},
    {main_control::effects, show_dsp_effect_menu},
    {main_control::headphone_page, show_headphone_page},
    {main_control::equalizer_page, show_eq_page},
    {main_control::multichannel, show_multichannel_menu},
    {main_control::normalize, show_replaygain_menu},
    {main_control::dsp_plugins, show_dsp_manager},
};

void run_button(unsigned id) {
    if (id >= main_control::first_play_order && id <= main_control::last_play_order)
        return select_next_play_order();
    for (const auto& button : button_commands)
        if (button.id == id)
            return button.run();
}

class : public media_key_handler {
    void play_pause() override { play_command(); }
    void previous() override { previous_command(); }
    void next() override { next_command(); }
    void stop() override { stop_command(); }
    void volume_down() override { volume_down_command(); }
    void volume_up() override { volume_up_command(); }
    void mute() override { mute_command(); }
} media_keys;

POINT on_screen(HWND window, LPARAM mouse_place) {
    POINT point = point_of(mouse_place);
    ClientToScreen(window, &point);
    return point;
}

} // namespace

main_dialog* main_dialog::instance() {
    return open_dialog;
}

HWND main_hwnd() {
    return open_dialog ? open_dialog->hwnd : nullptr;
}

void main_dialog::apply_skin() {
    const main_settings& state = main_state();
    leave_skin();
    look.build(state.small_mode, state.panel_shown, state.headphone_page);
    if (look.is_small())
        restore_small_width();
    label_sliders();
    show_settings();
    equalizer_page.redraw();
    headphone_page.redraw();
    display.redraw();
    keep_on_work_area(hwnd);
    InvalidateRect(hwnd, nullptr, FALSE);
}

void main_dialog::label_sliders() {
    look.set_value_label(main_control::volume, [](int volume) {
        return format_wide(L"%d%%", (volume * 100 + full_volume / 2) / full_volume);
    });
    look.set_value_label(main_control::seek, [this](int position) {
        return clock_text(position, 0, false) + L" / " + clock_text(look.range(main_control::seek).second, 0, false);
    });
    equalizer_page.label_sliders();
    headphone_page.label_sliders();
}

void main_dialog::show_settings() {
    const main_settings& state = main_state();
    const int order = static_cast<int>(state.order);
    look.set_value(main_control::volume, state.volume);
    look.set_check(main_control::mute, state.muted);
    look.set_check(main_control::time_display, state.time_remaining);
    look.show_one_of(main_control::first_play_order, main_control::last_play_order,
                     main_control::first_play_order + order);
    look.draw_element(main_static::play_order, main_element::first_play_order + order);
}

bool main_dialog::pretranslate_message(MSG* message) {
    run_key_bindings(*message, {hwnd, &main_window_scope, main_window_context});
    return false;
}

LRESULT main_dialog::dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_INITDIALOG) {
        on_create();
        return TRUE;
    }
    if (!open_dialog || playback.handle_message(message, wparam, lparam))
        return FALSE;
    switch (message) {
    case WM_CLOSE:
        close_command();
        return TRUE;
    case WM_DESTROY:
        on_destroy();
        break;
    case WM_COMMAND:
        run_button(LOWORD(wparam));
        break;
    case WM_HSCROLL:
    case WM_VSCROLL:
        on_slider(static_cast<unsigned>(lparam));
        break;
    case WM_LBUTTONDOWN:
        menus.on_left_button_down(on_screen(hwnd, lparam));
        break;
    case WM_RBUTTONUP:
        track_main_popup(hwnd, on_screen(hwnd, lparam));
        return TRUE;
    case WM_LBUTTONDBLCLK:
        toggle_small_mode();
        break;
    case WM_MOUSEWHEEL:
        set_main_volume(main_state().volume + GET_WHEEL_DELTA_WPARAM(wparam) * volume_per_notch / WHEEL_DELTA);
        break;
    case WM_SYSCOMMAND:
        // The listener stands still, and the window with it: only the speakers move round it.
        if ((wparam & 0xFFF0) == SC_MOVE && (wparam & 0x000F) != 0 && headphone_page.covers_pointer()) {
            headphone_page.on_listener_pressed();
            return TRUE;
        }
        break;
    case msg_panel_dropped:
        headphone_page.on_user_change();
        break;
    case msg_skin_resized:
        on_resized();
        break;
    case msg_tray_outdated:
        main_tray().refresh();
        break;
    }
    return FALSE;
}

void main_dialog::on_create() {
    if (!look.open(hwnd)) {
        DestroyWindow(hwnd);
        return;
    }
    const auto group = first_component<window_snapper>();
    group->main_hwnd = hwnd;
    group->register_window(hwnd);
    open_dialog = this;
    modal_windows_.emplace();
    reports_of(main_player_id).set_window(hwnd);

    main_settings& state = main_state() = main_settings::load();
    const RECT place = screen_rect_of(hwnd);
    state.position = state.position.value_or(POINT{place.left, place.top});
    SetWindowTextW(hwnd, product_name);
    SendMessageW(hwnd, WM_SETICON, ICON_BIG,
                 reinterpret_cast<LPARAM>(LoadIconW(get_module_instance(), MAKEINTRESOURCEW(IDI_PROGRAM))));
    move_window_to(hwnd, *state.position);
    apply_skin();
    set(tick_ms);

    group->attach(hwnd);
    open_playlist_window();
    group->set_topmost(state.always_on_top);
    connect_services();
}

void main_dialog::open_playlist_window() {
    if (!list.open(hwnd))
        return;
    const RECT main = screen_rect_of(hwnd);
    const RECT stored = main_state().playlist_rect, none{};
    const bool is_stored = !EqualRect(&stored, &none);
    const bool resizable = look.provider().is_resizable(skin_playlist_window);
    if (resizable && is_stored)
        list.set_size(width_of(stored), height_of(stored));
    if (const POINT* offset = resizable ? nullptr : look.provider().get_window_offset(skin_playlist_window)) {
        move_window_to(list.hwnd, {main.left + offset->x, main.top + offset->y});
        first_component<window_snapper>()->attach(list.hwnd);
    } else {
        move_window_to(list.hwnd, is_stored ? POINT{stored.left, stored.top} : POINT{main.left, main.bottom});
    }
}

void main_dialog::connect_services() {
    equalizer_page.connect();
    headphone_page.connect();
    if (const auto poller = first_component<media_key_poller>())
        poller->set_handler(&media_keys);

    const main_settings& state = main_state();
    play_manager& player = *core::get_player(true);
    player.set_play_order(state.order);
    player.set_volume(state.volume);
    player.set_mute(state.muted);
    if (const auto sessions = first_component<session_manager>()) {
        sessions->set_main_volume(state.volume);
        sessions->set_main_mute(state.muted);
    }
}

void main_dialog::on_destroy() {
    for (auto lifecycle : components<app_lifecycle>())
        lifecycle->on_main_window_destroy();
    open_dialog = nullptr;
    modal_windows_.reset();
    reports_of(main_player_id).set_window(nullptr);

    if (const RECT place = screen_rect_of(hwnd); !IsIconic(hwnd))
        main_state().position = POINT{place.left, place.top};
    main_state().save();
    kill();
    leave_skin();
    look.close();
    PostQuitMessage(0);
}

void main_dialog::on_timer() {
    display.tick();
    menus.tick();
}

void main_dialog::on_slider(unsigned id) {
    if (id == main_control::volume)
        set_main_volume(look.reported_value(id));
    else if (id == main_control::seek)
        core::get_player(true)->seek(look.reported_value(id));
    else if (id >= main_control::preamp && id <= main_control::last_band)
        equalizer_page.apply_sliders();
    else if (id >= main_control::lowpass_frequency && id <= main_control::room_size)
        headphone_page.on_user_change();
}

void main_dialog::on_resized() {
    if (look.is_small())
        main_state().small_width = width_of(client_rect_of(hwnd));
    show_settings();
    display.redraw();
}

void main_dialog::leave_skin() {
    display.leave_skin();
    headphone_page.leave_skin();
    look.release();
}

void main_dialog::restore_small_width() {
    const RECT* design = look.provider().get_window_rect(skin_compact_window);
    int& width = main_state().small_width;
    if (width == 0 || !design)
        return;
    width = std::max<int>(std::min(width, GetSystemMetrics(SM_CXVIRTUALSCREEN)), design->right);
    resize_window(hwnd, width, design->bottom);
    look.get()->refresh_resize_skin(rect_at(0, 0, width, design->bottom), true);
}
