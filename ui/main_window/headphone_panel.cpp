/*
 * Keeps the headphone settings, the page that shows them and the optional effect in step.
 * main_state().headphone is the shared store: redraw() writes it to the sliders and speaker icons,
 * read_page() brings it back, and apply_params() converts it to the effect's units. Speaker places
 * are stored as pixel offsets from the listener's corner, so they can be applied while the page is
 * hidden. Because apply_params() reads a shown page first, settings changed in code must be drawn
 * before it is called.
 */
#include "ui/main_window/headphone_panel.h"

#include "common/core/core.h"
#include "common/core/text.h"
#include "common/ui/window.h"
#include "ui/main_window/main_commands.h"
#include "ui/main_window/resource.h"

#include <cmath>

namespace {

// Indexed by the speaker numbers of headphone_settings, which also count from first_speaker among
// the skin's elements and rectangles. Changing the order here alone would give a speaker another
// one's window and tooltip.
constexpr struct {
    int item;
    const wchar_t* tooltip;
} speakers[headphone_settings::speaker_count] = {
    {IDC_SPEAKER_LEFT, L"왼쪽 스피커"},
    {IDC_SPEAKER_RIGHT, L"오른쪽 스피커"},
    {IDC_SPEAKER_CENTER, L"가운데 스피커"},
    {IDC_SPEAKER_SURROUND_LEFT, L"서라운드 왼쪽 스피커"},
    {IDC_SPEAKER_SURROUND_RIGHT, L"서라운드 오른쪽 스피커"},
    {IDC_SPEAKER_WOOFER, L"우퍼"},
};

// Each row ties a slider to the setting it edits, so redraw() and read_page() use the same pairs.
// The gain is held in tenths: 25 reads as 2.5.
constexpr struct {
    unsigned id;
    int minimum;
    int maximum;
    int headphone_settings::*value;
    std::wstring (*label)(int value);
} sliders[] = {
    {main_control::lowpass_frequency, 80, 200, &headphone_settings::lowpass_frequency,
     [](int hertz) { return format_wide(L"저음 주파수 %d Hz", hertz); }},
    {main_control::lowpass_gain, 10, 80, &headphone_settings::lowpass_amplify,
     [](int tenths) { return format_wide(L"저음 증폭 %d.%d배", tenths / 10, tenths % 10); }},
    {main_control::room_size, 100, 6000, &headphone_settings::room_size,
     [](int size) { return format_wide(L"공간 크기 %d", size); }},
};

constexpr const wchar_t* effect_missing = L"헤드폰(HRTF) 효과가 설치되어 있지 않습니다";

} // namespace

void headphone_panel::connect() {
    // The effect gets its parameters before it is switched on. The listener is added after that,
    // so on_enabled() is called by hand to store and show the state the effect reports.
    apply_params();
    if (auto effect = first_component<headphone>()) {
        effect->set_enabled(main_state().headphone.enabled);
        effect->add_listener(this);
        on_enabled(effect->is_enabled());
    }
}

void headphone_panel::label_sliders() {
    for (const auto& slider : sliders)
        skin_.set_value_label(slider.id, slider.label);
}

void headphone_panel::redraw() {
    if (!is_shown())
        return;
    const auto effect = first_component<headphone>();
    for (const auto& slider : sliders) {
        skin_.set_range(slider.id, slider.minimum, slider.maximum);
        skin_.set_value(slider.id, main_state().headphone.*slider.value);
    }
    for (int speaker = 0; speaker < headphone_settings::speaker_count; ++speaker) {
        const HWND window = icon_window(speaker);
        // Bitmap, drag area and tooltip are set only while the icon is not subclassed; later
        // redraws just place and show it.
        if (!icons_[speaker].subclassed) {
            icons_[speaker].set_bitmap(window, skin_.element(main_element::first_speaker + speaker),
                                       skin_.rect(main_rect::speaker_area), speakers[speaker].tooltip);
            icons_[speaker].init(window);
        }
        place_window(window, place_of(speaker));
        ShowWindow(window, SW_SHOWNA);
    }
    skin_.show_one_of(main_control::headphone_off, main_control::headphone_on,
                      effect && effect->is_enabled() ? main_control::headphone_on : main_control::headphone_off);
}

// The icons are child windows of the main window and not part of the skin, so they have to be
// released and hidden explicitly.
void headphone_panel::leave_skin() {
    for (int speaker = 0; speaker < headphone_settings::speaker_count; ++speaker) {
        icons_[speaker].deinit();
        ShowWindow(icon_window(speaker), SW_HIDE);
    }
}

void headphone_panel::apply_params() {
    // A hidden page has no positions to read; the stored settings then go to the effect unchanged.
    if (is_shown())
        read_page();
    const auto effect = first_component<headphone>();
    if (!effect)
        return;
    using at = headphone_settings;
    const headphone_settings& values = main_state().headphone;
    // The side of a square room whose area is room_size / 100: 100 gives 1, 400 gives 2, and the
    // slider's maximum of 6000 about 7.75.
    const double room = std::sqrt(values.room_size * 0.01);
    // The effect takes the centre first and the woofer before the surrounds, unlike the order of
    // the `speakers` table.
    effect->set_params(room, position_of(at::center, room), position_of(at::left, room), position_of(at::right, room),
                       position_of(at::woofer, room), position_of(at::surround_left, room),
                       position_of(at::surround_right, room), values.lowpass_frequency, values.lowpass_amplify * 0.1);
}

void headphone_panel::on_user_change() {
    apply_params();
    // The page keeps what the user set, for an effect installed later, but it must not seem to have done something.
    if (!first_component<headphone>())
        explain_missing(effect_missing);
}

bool headphone_panel::covers_pointer() const {
    POINT pointer{};
    // The cursor comes in screen coordinates, whereas the skin's rectangles are relative to the
    // window.
    if (!is_shown() || !GetCursorPos(&pointer) || !ScreenToClient(skin_.window(), &pointer))
        return false;
    const RECT area = skin_.rect(main_rect::speaker_area);
    return PtInRect(&area, pointer) != FALSE;
}

void headphone_panel::on_listener_pressed() {
    if (!first_component<headphone>())
        explain_missing(effect_missing);
}

void headphone_panel::toggle() {
    // Neither stores nor draws the new state here; that is the work of on_enabled(), the
    // listener's callback.
    if (auto effect = first_component<headphone>())
        effect->set_enabled(!effect->is_enabled());
    else
        explain_missing(effect_missing);
}

void headphone_panel::reset() {
    // All but `enabled` return to their defaults; zero offsets put the speakers back in the skin's
    // usual places.
    main_state().headphone = {.enabled = main_state().headphone.enabled};
    // Must come before apply_params(), which reads a shown page: in the other order the old slider
    // and icon positions would overwrite the defaults.
    redraw();
    apply_params();
}

void headphone_panel::on_enabled(bool enabled) {
    main_state().headphone.enabled = enabled;
    redraw();
}

void headphone_panel::read_page() {
    headphone_settings& values = main_state().headphone;
    for (const auto& slider : sliders)
        values.*slider.value = skin_.value(slider.id);
    const RECT listener = skin_.rect(main_rect::listener);
    for (int speaker = 0; speaker < headphone_settings::speaker_count; ++speaker) {
        const RECT place = child_rect_of(icon_window(speaker));
        // From corner to corner: an icon at (60, 50) with the listener at (100, 80) is stored as
        // (-40, -30).
        values.speakers[speaker] = {place.left - listener.left, place.top - listener.top};
    }
}

HWND headphone_panel::icon_window(int speaker) const {
    return GetDlgItem(skin_.window(), speakers[speaker].item);
}

RECT headphone_panel::place_of(int speaker) const {
    const RECT usual = skin_.rect(main_rect::first_speaker + speaker);
    const RECT listener = skin_.rect(main_rect::listener);
    const RECT area = skin_.rect(main_rect::speaker_area);
    const POINT offset = main_state().headphone.speakers[speaker];
    const POINT corner{listener.left + offset.x, listener.top + offset.y};
    // An offset of (0, 0) stands for a speaker that was not moved. A corner outside the speaker
    // area, as may happen with a skin of another size, also falls back to the usual place.
    // PtInRect leaves out the right and bottom edges.
    const bool placed = (offset.x != 0 || offset.y != 0) && PtInRect(&area, corner);
    return placed ? rect_at(corner.x, corner.y, width_of(usual), height_of(usual)) : usual;
}

// In hundredths of the room's unit; the area in which the icons move is as wide as the room.
speaker_position headphone_panel::position_of(int speaker, double room) const {
    const RECT place = place_of(speaker);
    const RECT listener = skin_.rect(main_rect::listener);
    const int area_width = width_of(skin_.rect(main_rect::speaker_area));
    // Avoids a division by zero; the speaker then gets a zero position.
    if (area_width <= 0)
        return {};
    // Pixels to hundredths, with one scale for both axes. In a room of side 2 and an area 100
    // pixels wide the scale is 2, so an icon whose centre lies 30 pixels left of the listener's
    // corner gets x = -60.
    const double scale = room * 100 / area_width;
    return {static_cast<int>(((place.left + place.right) / 2 - listener.left) * scale),
            static_cast<int>(((place.top + place.bottom) / 2 - listener.top) * scale)};
}
