/*
 * Binds the editor's settings to this library's section of the settings file through one table of
 * rows, which loading and saving share, so that a key and its field cannot drift apart.
 */
#include "track/track_edit_settings.h"

#include "common/core/config_section.h"
#include "common/core/core.h"
#include "common/core/settings_table.h"

namespace {

config_section section() {
    return config_section::of_library(get_module_instance());
}

using row = setting_row<track_edit_settings>;
using T = track_edit_settings;

// One index picks both the slider's description and its place in `silence`. A stored level of -90
// is brought to -70 by the limits of slider 2.
template <std::size_t index>
constexpr row slider_row() {
    const silence_slider& slider = silence_sliders[index];
    return row::at<&T::silence, index>(slider.key, slider.fallback).clamped(slider.min, slider.max);
}

constexpr row rows[] = {
    row::at<&T::filtered_measure>(L"silence_type", true),
    row::at<&T::keep_tracks>(L"silence_track", true),
    slider_row<0>(),
    slider_row<1>(),
    slider_row<2>(),
    slider_row<3>(),
    row::at<&T::utf8>(L"utf8", false),
};
static_assert(std::size(silence_sliders) == 4, "a row for each slider");

} // namespace

track_edit_settings load_track_edit_settings() {
    track_edit_settings settings;
    load_settings(section(), rows, settings);
    return settings;
}

void save_track_edit_settings(const track_edit_settings& settings) {
    save_settings(section(), rows, settings);
}
