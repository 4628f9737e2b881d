/*
 * Carries gains between the equalizer effect and the skin's sliders. redraw() goes from effect to
 * sliders, apply_sliders() the other way, and both convert through neutral_value(), the slider
 * position that means 0 dB. The effect is looked up anew for each action, since it may be absent.
 */
#include "ui/main_window/equalizer_panel.h"

#include "common/core/core.h"
#include "common/core/text.h"

#include <algorithm>
#include <array>

namespace {

using equalizer_values = std::array<double, equalizer_value_count>;

constexpr int preamp_range_db = 12;
constexpr int band_range_db = 25;

unsigned slider_of(int band) {
    // Relies on the band sliders' ids following the preamp's without a gap, in band order.
    return main_control::preamp + band;
}

int range_of(int band) {
    return band == 0 ? preamp_range_db : band_range_db;
}

// An upright slider runs from 0 to twice the range, whereas a flat one holds the decibels themselves.
int neutral_value(const main_skin& skin, int band) {
    const skin_control* slider = skin.get() ? skin.get()->get_control(slider_of(band)) : nullptr;
    // An upright band slider at 31 thus stands for 31 - 25 = +6 dB; a flat one would stand at 6.
    return slider && slider->type != control_horizontal_slider ? range_of(band) : 0;
}

constexpr const wchar_t* band_names[equalizer_value_count] = {
    L"Preamp", L"31.2Hz", L"62.5Hz", L"125Hz", L"250Hz", L"500Hz", L"1KHz", L"2KHz", L"4KHz", L"8KHz", L"16KHz",
};

} // namespace

void equalizer_panel::label_sliders() {
    for (int band = 0; band < equalizer_value_count; ++band)
        skin_.set_value_label(slider_of(band), [this, band](int value) {
            return format_wide(L"%s %+d dB", band_names[band], value - neutral_value(skin_, band));
        });
}

void equalizer_panel::connect() {
    if (auto effect = first_component<equalizer>())
        effect->add_listener(this);
}

void equalizer_panel::redraw() {
    const auto effect = first_component<equalizer>();
    const double* values = nullptr;
    if (effect)
        effect->get_bands(&values);
    on_enabled(effect && effect->is_enabled());
    for (int band = 0; band < equalizer_value_count; ++band) {
        const double limit = range_of(band);
        // Values beyond the slider's range are held to its end, and fractions are cut toward zero:
        // a band at 30 shows 25, one at -3.7 shows -3.
        const int decibels = values ? static_cast<int>(std::clamp(values[band], -limit, limit)) : 0;
        skin_.set_value(slider_of(band), neutral_value(skin_, band) + decibels);
    }
}

void equalizer_panel::apply_sliders() {
    const auto effect = first_component<equalizer>();
    // Without a preamp slider in the present layout there is no page to read, and the effect keeps
    // its bands.
    if (!effect || !skin_.control_rect(main_control::preamp))
        return;
    equalizer_values values;
    for (int band = 0; band < equalizer_value_count; ++band)
        values[band] = skin_.value(slider_of(band)) - neutral_value(skin_, band);
    effect->set_bands(values.data());
}

void equalizer_panel::toggle() {
    if (auto effect = first_component<equalizer>()) {
        effect->set_enabled(!effect->is_enabled());
        // Asks the effect again, so the button shows the state it reports and not the one
        // requested.
        on_enabled(effect->is_enabled());
    }
}

void equalizer_panel::reset() {
    if (auto effect = first_component<equalizer>())
        effect->set_bands(equalizer_values{}.data());
    // Also without an effect, to bring the sliders back to the middle.
    redraw();
}

void equalizer_panel::step(int band, bool down) {
    if (band < 0 || band >= equalizer_value_count)
        return;
    // The preamp moves by 1 dB and a band by 2, so an upright band slider at 31 steps down to 29,
    // from +6 to +4 dB. apply_sliders() then sends all the bands, not just this one.
    const int decibels = band == 0 ? 1 : 2;
    skin_.set_value(slider_of(band), skin_.value(slider_of(band)) + (down ? -decibels : decibels));
    apply_sliders();
}

void equalizer_panel::on_enabled(bool enabled) {
    skin_.show_one_of(main_control::equalizer_off, main_control::equalizer_on,
                      enabled ? main_control::equalizer_on : main_control::equalizer_off);
}
