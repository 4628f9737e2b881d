#include "playback/advanced_page.h"

#include "playback/resource.h"
#include "playback/settings_store.h"

namespace {

constexpr const wchar_t* milliseconds_label = L"%d 밀리초";

struct length_row {
    switched_length advanced_settings::*value;
    int check_box;
    int slider;
    int min_ms;
    int max_ms;
};

constexpr length_row length_rows[] = {
    {&advanced_settings::auto_cross, IDC_AUTO_CROSS, IDC_AUTO_CROSS_LENGTH, -10000, 5000},
    {&advanced_settings::force_cross, IDC_FORCE_CROSS, IDC_FORCE_CROSS_LENGTH, -5000, 0},
    {&advanced_settings::fade, IDC_FADE, IDC_FADE_LENGTH, 500, 3000},
    {&advanced_settings::seek_fade, IDC_SEEK_FADE, IDC_SEEK_FADE_LENGTH, 100, 500},
    {&advanced_settings::visual, IDC_VISUAL, IDC_VISUAL_LENGTH, 50, 500},
};

} // namespace

advanced_page::advanced_page() : options_page(IDD_ADVANCED, L"playback_advance") {}

void advanced_page::on_create() {
    for (const length_row& row : length_rows)
        attach_slider(row.slider, row.min_ms, row.max_ms, milliseconds_label);
    attach_slider(IDC_SILENCE_WINDOW, 60, 120, milliseconds_label);
    attach_slider(IDC_SILENCE_THRESHOLD, -100, -20, L"%d dB");
    attach_slider(IDC_SILENCE_LENGTH, 500, 20000, milliseconds_label);
    show_values(settings_store::instance().advanced());
}

void advanced_page::on_apply() {
    settings_store::instance().save_advanced(shown_values());
}

void advanced_page::on_reset() {
    show_values({});
    on_apply();
}

void advanced_page::show_values(const advanced_settings& values) {
    for (const length_row& row : length_rows) {
        set_checked(row.check_box, (values.*row.value).enabled);
        set_slider_pos(row.slider, (values.*row.value).ms);
    }
    const silence_settings& silence = values.silence;
    set_checked(IDC_REMOVE_SILENCE, silence.enabled);
    set_checked(IDC_METHOD_PEAK, silence.method == silence_method::peak);
    set_checked(IDC_METHOD_LOUDNESS, silence.method != silence_method::peak);
    set_slider_pos(IDC_SILENCE_WINDOW, silence.window_ms);
    set_slider_pos(IDC_SILENCE_THRESHOLD, static_cast<int>(silence.threshold_db));
    set_slider_pos(IDC_SILENCE_LENGTH, silence.length_ms);
}

advanced_settings advanced_page::shown_values() const {
    advanced_settings values;
    for (const length_row& row : length_rows)
        values.*row.value = {checked(row.check_box), slider_pos(row.slider)};
    values.silence = {.enabled = checked(IDC_REMOVE_SILENCE),
                      .method = checked(IDC_METHOD_PEAK) ? silence_method::peak : silence_method::loudness,
                      .window_ms = slider_pos(IDC_SILENCE_WINDOW),
                      .threshold_db = static_cast<double>(slider_pos(IDC_SILENCE_THRESHOLD)),
                      .length_ms = slider_pos(IDC_SILENCE_LENGTH)};
    return values;
}
