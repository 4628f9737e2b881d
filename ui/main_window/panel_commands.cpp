/*
 * Carries out the commands for the panel with the equalizer and headphone pages. The choice of
 * panel and page lives in `main_state()`; `set_panel` changes it and has the main window apply its
 * skin again. Commands that act on a page's contents first ask one of the `with_` functions for
 * the window, and do nothing when that page is not on view.
 */
#include "common/core/core.h"
#include "common/ui/config_container.h"
#include "contracts/window_snapper.h"
#include "ui/main_window/main_commands.h"
#include "ui/main_window/main_dialog.h"

namespace {

// Null while it is closed.
dialog* dsp_manager_window = nullptr;

// Each is null unless the main window shows that.
main_dialog* with_panel() {
    return main_state().panel_shown && !main_state().small_mode ? main_dialog::instance() : nullptr;
}

main_dialog* with_equalizer_page() {
    return main_state().headphone_page ? nullptr : with_panel();
}

main_dialog* with_headphone_page() {
    return main_state().headphone_page ? with_panel() : nullptr;
}

void set_panel(bool shown, bool headphone_page) {
    main_dialog* main = main_dialog::instance();
    if (!main)
        return;
    main_state().panel_shown = shown;
    main_state().headphone_page = headphone_page;
    // In small mode the choice is merely stored, as the panel is not on view there.
    if (!main_state().small_mode)
        main->apply_skin();
}

// `missing` tells why nothing opens when no library offers the group.
void show_effect_menu(const wchar_t* group, unsigned button, const wchar_t* missing) {
    // In small mode or with the panel closed nothing is said at all; `missing` is for a visible
    // panel whose popup could not be shown.
    if (const main_dialog* main = with_panel())
        if (!track_group_popup(main->look, {menu_position::play_effects, group, nullptr, button, true}))
            explain_missing(missing);
}

} // namespace

void toggle_eq_panel() {
    set_panel(!main_state().panel_shown, main_state().headphone_page);
}

void show_eq_page() {
    // Opens the panel on the equalizer, or turns to it from the headphone page, but closes the
    // panel if the equalizer is already on view: shown and not headphone gives `false || false`.
    set_panel(!main_state().panel_shown || main_state().headphone_page, false);
}

void show_headphone_page() {
    // Closing from the headphone page also clears the page choice, so `toggle_eq_panel` opens the
    // equalizer next. From the equalizer page, `false || true` keeps the panel open and turns the
    // page.
    const bool shown = !main_state().panel_shown || !main_state().headphone_page;
    set_panel(shown, shown);
}

void switch_panel_page() {
    if (with_panel())
        set_panel(true, !main_state().headphone_page);
}

void toggle_eq() {
    if (main_dialog* main = with_equalizer_page())
        main->equalizer_page.toggle();
}

void reset_eq() {
    if (main_dialog* main = with_equalizer_page())
        main->equalizer_page.reset();
}

void show_eq_preset_menu() {
    if (const main_dialog* main = with_equalizer_page())
        track_group_popup(
            main->look, {menu_position::play_effects, L"Equalizer", L"Preset", main_control::equalizer_presets, false});
}

void step_eq_slider(int band, bool down) {
    if (main_dialog* main = with_equalizer_page())
        main->equalizer_page.step(band, down);
}

void toggle_headphone() {
    if (main_dialog* main = with_headphone_page())
        main->headphone_page.toggle();
}

void reset_headphone() {
    if (main_dialog* main = with_headphone_page())
        main->headphone_page.reset();
}

void show_dsp_effect_menu() {
    show_effect_menu(L"Dsp / Effect", main_control::effects, L"설치된 DSP/Effect가 없습니다");
}

void show_multichannel_menu() {
    show_effect_menu(L"Multi-Channel", main_control::multichannel, L"설치된 멀티채널 효과가 없습니다");
}

void show_replaygain_menu() {
    show_effect_menu(L"Replaygain", main_control::normalize, L"설치된 Replaygain 효과가 없습니다");
}

void show_dsp_manager() {
    if (!with_panel() || dsp_manager_window)
        return;
    // The container deletes itself, and clears the pointer, when its window is gone.
    auto* container = new config_container(nullptr, L"DSP Manager");
    // Set before `create`, so that a container which deletes itself during the call can clear it.
    // Afterwards this pointer, not `container`, tells whether the window exists.
    dsp_manager_window = container;
    container->create(main_hwnd(), true, &dsp_manager_window);
    if (dsp_manager_window)
        first_component<window_snapper>()->register_window(dsp_manager_window->hwnd);
}
