/*
 * Applies a ten-band equalizer to audio blocks in place and carries its switch and values across
 * runs through the settings. `on_init` loads them into the single instance, the UI thread changes
 * them, and `on_quit` saves them. Changed values go to `bank_` under the lock that `process` also
 * takes, so no block is filtered with half of a new set. Listeners are told after the lock is
 * released.
 */
#include "plugins/dsp/equalizer/equalizer10.h"

#include "common/core/config_section.h"
#include "common/core/core.h"
#include "common/core/settings_table.h"
#include "shared/equalizer/band_values.h"

#include <algorithm>

namespace {

// The switch and the values as the settings file keeps them.
struct stored_equalizer {
    bool enabled = false;
    equalizer_values values{};
};

// As far as the main window's sliders go.
constexpr band_reach slider_reach{.preamp = 12, .band = 25};

// The copy reads as many values as the array holds, so the parser is asked for exactly that
// number.
void read_values(std::wstring_view text, stored_equalizer& stored) {
    const band_values values = parse_band_values(text, equalizer_value_count, slider_reach);
    std::copy_n(values.begin(), stored.values.size(), stored.values.begin());
}

// Each value is followed by a comma, the last too.
std::wstring values_text(const stored_equalizer& stored) {
    return format_band_values(stored.values) + L",";
}

using stored_row = setting_row<stored_equalizer>;

constexpr stored_row stored_rows[] = {
    stored_row::at<&stored_equalizer::enabled>(L"apply", false).in_words(on_off),
    stored_row::composed(L"bands", L"", read_values, values_text),
};

// In each row the second number is half of what the first lacks to 1, as in (1 - 0.9510563) / 2 =
// 0.02447185. Changing one alone breaks that relation.
constexpr band_coefficients octave_bands[] = {
    {0.99723136f, 0.0013843102f, 1.9972116f}, // 31.25 Hz
    {0.9940614f, 0.0029692892f, 1.9939823f},  // 62.5 Hz
    {0.9877428f, 0.0061286115f, 1.9874276f},  // 125 Hz
    {0.9752211f, 0.012389437f, 1.9739683f},   // 250 Hz
    {0.9510563f, 0.024471857f, 1.9461077f},   // 500 Hz
    {0.9045085f, 0.04774578f, 1.885211f},     // 1000 Hz
    {0.81778973f, 0.09110514f, 1.7444878f},   // 2000 Hz
    {0.6685718f, 0.16571407f, 1.4048592f},    // 4000 Hz
    {0.44861335f, 0.27569333f, 0.6051872f},   // 8000 Hz
    {0.24201241f, 0.37899378f, -0.8084712f},  // 16000 Hz
};

} // namespace

equalizer10& equalizer10::instance() {
    static equalizer10 only;
    return only;
}

equalizer10::equalizer10() : bank_(octave_bands) {}

void equalizer10::add_listener(eq_listener* listener) {
    if (!listener)
        return;
    // A new listener first hears the present state, so it need not ask for it. There is no way to
    // take a listener off again: the pointer has to stay valid for as long as changes are
    // announced.
    listener->on_enabled(enabled_);
    listener->on_bands(values_.data());
    listeners_.push_back(listener);
}

// `values` must point to as many numbers as `values_` holds; null changes nothing.
void equalizer10::set_bands(const double* values) {
    if (!values)
        return;
    {
        auto_sync locked(lock_);
        std::copy_n(values, values_.size(), values_.begin());
        bank_.set_values(values_);
    }
    // Reading `values_` without the lock is fine here, because only this thread writes it. Audio
    // need not wait for what the listeners do.
    for (eq_listener* listener : listeners_)
        listener->on_bands(values_.data());
}

void equalizer10::process(void* data, int bytes, const audio_format* format) {
    // Tested before the lock, so while the equalizer is off the audio passes unchanged and without
    // waiting.
    if (!enabled_ || !format)
        return;
    auto_sync locked(lock_);
    bank_.process(data, bytes, *format);
}

void equalizer10::toggle() {
    // `set_enabled` tells nobody, so the listeners are called here.
    set_enabled(!is_enabled());
    for (eq_listener* listener : listeners_)
        listener->on_enabled(is_enabled());
}

void equalizer10::apply_preset(const double* values) {
    set_bands(values);
    // Comes after `set_bands`, so each listener has the new values before it hears that they are a
    // preset's.
    for (eq_listener* listener : listeners_)
        listener->on_preset();
}

void equalizer10::clear_history() {
    auto_sync locked(lock_);
    bank_.clear_history();
}

play_manager* equalizer_callback::get_player() {
    return core::get_player(true);
}

void equalizer_callback::on_track_start(const playback_thread*, const list_info&, bool track_changed) {
    // On a change of track within a session the history stays, and the filters run on without a
    // break.
    if (!track_changed)
        equalizer10::instance().clear_history();
}

void equalizer_lifecycle::on_init() {
    stored_equalizer stored;
    load_settings(own_config_section(), stored_rows, stored);
    // The switch is set silently, while `set_bands` also informs listeners that are already there.
    equalizer10::instance().set_enabled(stored.enabled);
    equalizer10::instance().set_bands(stored.values.data());
}

void equalizer_lifecycle::on_quit() {
    save_settings(own_config_section(), stored_rows,
                  stored_equalizer{equalizer10::instance().is_enabled(), equalizer10::instance().values()});
}
