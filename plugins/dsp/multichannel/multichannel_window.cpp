/*
 * Shows the processor's settings and passes the user's changes on to the engine. `dialog_proc`
 * routes messages to handlers that change `choices_`, and `apply_choices` converts these and hands
 * them over. A timer shows the input format and the levels during playback. The skin is rebuilt
 * whenever the detail panel folds or unfolds, so its state must be restorable from `choices_`,
 * `mode_` and the engine. Closing writes the choices, the switch and the position to the settings.
 */
#include "plugins/dsp/multichannel/multichannel_window.h"

#include "common/core/config_section.h"
#include "common/core/core.h"
#include "common/core/product.h"
#include "common/core/settings_table.h"
#include "common/core/text.h"
#include "common/ui/window.h"
#include "common/ui/window_place.h"
#include "contracts/main_window.h"
#include "contracts/play_manager.h"
#include "contracts/window_snapper.h"
#include "plugins/dsp/multichannel/messages.h"
#include "plugins/dsp/multichannel/multichannel_dsp.h"
#include "plugins/dsp/multichannel/resource.h"

#include <cmath>
#include <optional>

namespace {

constexpr unsigned refresh_ms = 200;
// Must not be 0, because `TrackPopupMenu` returns 0 when a menu is dismissed.
constexpr int first_menu_command = 1001;
// Holds for the level bars, where 250 steps cover 50 dB, and for the gain sliders, where one step
// is 0.2 dB.
constexpr int positions_per_decibel = 5;
// Indexed by `slider_mode`, so the order must be the same.
constexpr const wchar_t* mode_names[] = {L"Delay", L"Output Speaker"};

// What the window leaves behind when it closes. The switch of compression is written for others to read; it starts off.
struct window_state {
    bool drc = false;
    stored_corner position;
};

void read_position(std::wstring_view text, window_state& state) {
    state.position = corner_in_text(text);
}

std::wstring position_text(const window_state& state) {
    return corner_text(state.position.value_or(window_place{}));
}

using state_row = setting_row<window_state>;

constexpr state_row state_rows[] = {
    state_row::at<&window_state::drc>(L"drc", false).only_written(),
    state_row::composed(L"pos", L"", read_position, position_text),
};

// Used both ways: `on_slider` writes the field and `show_choices` reads it. The six speaker
// sliders are not here, because the mode decides which array they set.
constexpr struct {
    unsigned id;
    int user_choices::*field;
} sliders[] = {
    {master_slider, &user_choices::master_gain},     {voice_slider, &user_choices::voice_gain},
    {surround_slider, &user_choices::surround_gain}, {lfe_slider, &user_choices::lfe_gain},
    {drc_slider, &user_choices::drc_level},
};

// `drc_box` is missing because its state lives in the engine and not in `user_choices`.
constexpr struct {
    unsigned id;
    bool user_choices::*field;
} check_boxes[] = {
    {normalize_box, &user_choices::normalize},
    {channel_normalize_box, &user_choices::channel_normalize},
    {voice_control_box, &user_choices::voice_control},
    {surround_box, &user_choices::surround},
    {delay_box, &user_choices::delay},
};

multichannel_dsp& engine() {
    return multichannel_dsp::instance();
}

bool is_playing() {
    play_manager* player = core::get_player(true);
    return player && player->is_playing();
}

int level_bar_position(float level) {
    // Full scale gives 250, and a level of 0.1, or -20 dB, gives 150. Zero is caught first because
    // its logarithm is minus infinity, which has no `int` value.
    return level > 0 ? int(level_bar_range + 20 * std::log10(level) * positions_per_decibel) : 0;
}

} // namespace

multichannel_window& multichannel_window::instance() {
    static multichannel_window only;
    return only;
}

void multichannel_window::open() {
    const auto main = first_component<main_window>();
    if (!hwnd && create_window(get_module_instance(), IDD_MULTICHANNEL, main ? main->get_hwnd() : nullptr))
        ShowWindow(hwnd, SW_SHOWNORMAL);
}

void multichannel_window::destroy() {
    if (hwnd)
        DestroyWindow(hwnd);
}

void multichannel_window::report_stop() {
    // Runs on threads other than the UI's, hence the atomic handle, which is read once so that the
    // one tested is the one used. Posting keeps the caller from waiting for the UI thread.
    if (const HWND window = reported_to_)
        PostMessageW(window, msg_playback_stopped, 0, 0);
}

bool multichannel_window::pretranslate_message(MSG* message) {
    return hwnd && message->hwnd == hwnd && IsDialogMessageW(hwnd, message);
}

LRESULT multichannel_window::dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_INITDIALOG)
        on_create();
    // Every case below may use the skin, which is absent before `on_create` and after
    // `on_destroy`. Such messages get the default handling.
    if (!skin_)
        return FALSE;
    switch (message) {
    case WM_COMMAND:
        on_command(LOWORD(wparam));
        return TRUE;
    case WM_HSCROLL:
    case WM_VSCROLL:
        // The skin's sliders put their control id in `lparam`, where a standard scroll bar would
        // have a window handle.
        on_slider(unsigned(lparam));
        return TRUE;
    case msg_playback_stopped:
        // Read back from the engine, since compression may have been switched off along with
        // playback.
        skin_->set_check(drc_box, engine().get_drc());
        show_input(L"", L"", {});
        return TRUE;
    case WM_CLOSE:
        destroy();
        return TRUE;
    case WM_DESTROY:
        on_destroy();
        return FALSE;
    default:
        return FALSE;
    }
}

void multichannel_window::on_create() {
    // The object outlives its window, so the view state of the last opening has to be reset.
    mode_ = slider_mode::output_gains;
    details_shown_ = false;
    // `delay_rate` is not among the stored values, so loading would replace it with the default.
    // The rate at which the delays were set has to survive reopening.
    const int delay_rate = choices_.delay_rate;
    choices_ = user_choices::load();
    choices_.delay_rate = delay_rate;

    if (const auto snapper = first_component<window_snapper>())
        snapper->register_window(hwnd);
    build_skin();
    if (!skin_)
        return;
    // `build_skin` has just shown the name from `name_of`; the menu entry's own name replaces it
    // here.
    skin_->set_caption(output_layout_text, layout_choices[choices_.speaker].name);
    restore_position();
    engine().set_enabled(true);
    // Set only once the skin exists, so a stop reported earlier is not posted to a half-built
    // window.
    reported_to_ = hwnd;
    set(refresh_ms);
}

void multichannel_window::on_destroy() {
    // Cleared first, so that no further stop is posted to a window that is going away. The timer
    // ends before the skin does, and the position is read while `hwnd` is still valid.
    reported_to_ = nullptr;
    kill();
    choices_.store();
    store_enabled(engine().is_enabled());
    const RECT place = screen_rect_of(hwnd);
    save_settings(own_config_section(), state_rows, window_state{engine().get_drc(), place_of(place)});
    skin_.reset();
}

void multichannel_window::on_command(unsigned id) {
    switch (id) {
    case cancel_button:
        // Cancel switches the processor off but does not undo the choices: `on_destroy` stores
        // them either way.
        engine().set_enabled(false);
        [[fallthrough]];
    case ok_button:
        // Posted, so the window is destroyed only after this command has returned.
        PostMessageW(hwnd, WM_CLOSE, 0, 0);
        return;
    case reset_button:
        return reset();
    case details_button:
        details_shown_ = !details_shown_;
        return build_skin();
    case drc_box:
        return toggle_drc();
    case layout_button:
        return choose_layout();
    case resolution_button:
        return choose_resolution();
    case mode_button:
        return choose_mode();
    }
    for (const auto& box : check_boxes) {
        if (box.id == id) {
            choices_.*box.field = !(choices_.*box.field);
            skin_->set_check(id, choices_.*box.field);
            apply_choices();
        }
    }
}

void multichannel_window::on_slider(unsigned id) {
    int position = skin_->get_position(id);
    // A negative position is no usable value, so the choices stay as they are.
    if (position < 0)
        return;
    // The compression level moves in whole decibels.
    if (id == drc_slider)
        position -= (position - user_choices::gain_centre) % positions_per_decibel;

    for (const auto& slider : sliders)
        if (slider.id == id)
            choices_.*slider.field = position;
    // The id is unsigned, so the lower bound is tested before the subtraction, which would
    // otherwise wrap round.
    if (id >= first_speaker_slider && id - first_speaker_slider < speaker_count) {
        speaker_positions()[id - first_speaker_slider] = position;
        // A distance is converted to samples at the input rate in force when a delay slider is
        // moved. Later changes of rate do not alter it until one is moved again.
        if (mode_ == slider_mode::delays)
            choices_.delay_rate = engine().get_input_rate();
    }
    apply_choices();
}

void multichannel_window::on_timer() {
    if (!skin_ || !is_playing())
        return;
    const channel_layout input = engine().get_input_layout();
    // Reading the meters clears them, so each tick shows the peak since the one before, and short
    // peaks between ticks still appear.
    show_input(name_of(input), resolution_names[input.index], engine().read_meters());
}

void multichannel_window::build_skin() {
    // Released first. The assignment alone would attach the new skin to the window while the old
    // one was still there.
    skin_.reset();
    skin_ = build_multichannel_skin(hwnd, details_shown_);
    if (!skin_)
        return;
    // A new skin knows none of the values. The choices are filled in at once, and so are the
    // readings during playback, without waiting for the next tick.
    show_choices();
    on_timer();
}

void multichannel_window::show_choices() {
    skin_->set_caption(output_layout_text, name_of(choices_.to_settings().output_layout));
    skin_->set_caption(output_resolution_text, resolution_names[choices_.resolution]);
    skin_->set_caption(mode_text, mode_names[int(mode_)]);
    for (const auto& [id, field] : sliders)
        skin_->set_position(id, choices_.*field);
    for (const auto& [id, field] : check_boxes)
        skin_->set_check(id, choices_.*field);
    skin_->set_check(drc_box, engine().get_drc());

    // The same six sliders serve both modes, whose centres differ, so the range is set again
    // before each position.
    const int centre = mode_ == slider_mode::delays ? user_choices::delay_centre : user_choices::gain_centre;
    for (int position = 0; position < speaker_count; ++position) {
        skin_->set_range(first_speaker_slider + position, 0, 2 * centre);
        skin_->set_position(first_speaker_slider + position, speaker_positions()[position]);
    }
}

void multichannel_window::show_input(const wchar_t* layout, const wchar_t* resolution,
                                     const channel_mixer::per_speaker& levels) {
    skin_->set_caption(input_layout_text, layout);
    skin_->set_caption(input_resolution_text, resolution);
    for (int position = 0; position < speaker_count; ++position)
        skin_->set_progress_position(first_level_bar + position, level_bar_position(levels[position]));
}

void multichannel_window::restore_position() {
    window_state stored;
    load_settings(own_config_section(), state_rows, stored);
    if (!stored.position)
        return;
    // Only the corner is stored; the size comes from the window as it is now. This must therefore
    // follow `build_skin`.
    const RECT size = screen_rect_of(hwnd);
    const RECT place = rect_at(stored.position->x, stored.position->y, width_of(size), height_of(size));
    // The monitor on which it last stood may be gone.
    if (MonitorFromRect(&place, MONITOR_DEFAULTTONULL))
        place_window(hwnd, place);
}

user_choices::per_speaker& multichannel_window::speaker_positions() {
    // A reference into `choices_`, so writing through it changes the choice. It must be fetched
    // again after the mode changes.
    return mode_ == slider_mode::delays ? choices_.delays : choices_.output_gains;
}

void multichannel_window::apply_choices() {
    engine().set_settings(choices_.to_settings());
}

void multichannel_window::reset() {
    // Also puts `delay_rate` back to its default, but leaves the mode and the detail panel as they
    // are.
    choices_ = {};
    apply_choices();
    engine().set_drc(false);
    engine().set_enabled(true);
    // Marks every stream, so each one starts from silence at its next block.
    engine().reconfigure();
    show_choices();
}

void multichannel_window::toggle_drc() {
    // Only switching on needs playback; switching off works at any time.
    if (!engine().get_drc() && !is_playing()) {
        MessageBoxW(
            hwnd,
            L"동적 영역 압축은 재생중에만 적용할 수 있습니다\n재생이 끝나거나 강제 재생 정지하면 자동으로 해제됩니다.",
            product_name, MB_OK);
        return;
    }
    engine().set_drc(!engine().get_drc());
    skin_->set_check(drc_box, engine().get_drc());
}

void multichannel_window::choose_layout() {
    std::vector<const wchar_t*> names;
    for (const layout_choice& choice : layout_choices)
        names.push_back(choice.name);
    if (const auto chosen = choose(layout_button, names, choices_.speaker)) {
        choices_.speaker = *chosen;
        // A different output layout makes each stream restart at its next block, when `configure`
        // notices it.
        apply_choices();
        skin_->set_caption(output_layout_text, names[*chosen]);
    }
}

void multichannel_window::choose_resolution() {
    if (const auto chosen = choose(resolution_button, resolution_names, choices_.resolution)) {
        choices_.resolution = *chosen;
        apply_choices();
        skin_->set_caption(output_resolution_text, resolution_names[*chosen]);
    }
}

void multichannel_window::choose_mode() {
    if (const auto chosen = choose(mode_button, mode_names, int(mode_))) {
        // Changes only what the sliders show and set; the engine's settings stay the same, so
        // nothing is applied.
        mode_ = slider_mode(*chosen);
        show_choices();
    }
}

std::optional<int> multichannel_window::choose(unsigned button, std::span<const wchar_t* const> names, int current) {
    const skin_control* control = skin_->get_control(button);
    if (!control)
        return std::nullopt;
    // The button's lower right corner, where the menu's right edge is aligned. It is worked out
    // before the menu opens, as `control` may not outlive the skin.
    POINT corner{control->hit.right, control->hit.bottom};
    ClientToScreen(hwnd, &corner);

    const unique_menu menu(CreatePopupMenu());
    for (size_t i = 0; i < names.size(); ++i)
        AppendMenuW(menu.get(), MF_STRING, first_menu_command + i, names[i]);
    CheckMenuRadioItem(menu.get(), 0, UINT(names.size() - 1), current, MF_BYPOSITION);
    // `TPM_RETURNCMD` returns the pick directly and `TPM_NONOTIFY` suppresses the notifications,
    // so menu ids never reach `on_command`.
    const int command =
        TrackPopupMenu(menu.get(), TPM_RIGHTALIGN | TPM_RETURNCMD | TPM_NONOTIFY, corner.x, corner.y, 0, hwnd, nullptr);
    // The menu runs its own message loop, in which the window may be closed, hence the test of
    // `skin_`. Command 1003 yields index 2. A result therefore promises the callers a skin they
    // can write to.
    return command && skin_ ? std::optional(command - first_menu_command) : std::nullopt;
}
