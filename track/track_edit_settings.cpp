#include "track/track_edit_settings.h"

#include <algorithm>

#include "common/core/config_section.h"
#include "common/core/core.h"

namespace {

config_section section() {
    return config_section::of_library(get_module_instance());
}

} // namespace

track_edit_settings load_track_edit_settings() {
    const config_section stored = section();
    track_edit_settings settings;
    settings.filtered_measure = stored.read_int(L"silence_type", 1) != 0;
    settings.keep_tracks = stored.read_int(L"silence_track", 1) != 0;
    for (std::size_t index = 0; index < settings.silence.size(); ++index) {
        const silence_slider& slider = silence_sliders[index];
        settings.silence[index] = std::clamp(stored.read_int(slider.key, slider.fallback), slider.min, slider.max);
    }
    settings.utf8 = stored.read_int(L"utf8", 0) != 0;
    return settings;
}

void save_track_edit_settings(const track_edit_settings& settings) {
    const config_section stored = section();
    stored.write_int(L"silence_type", settings.filtered_measure ? 1 : 0);
    stored.write_int(L"silence_track", settings.keep_tracks ? 1 : 0);
    for (std::size_t index = 0; index < settings.silence.size(); ++index)
        stored.write_int(silence_sliders[index].key, settings.silence[index]);
    stored.write_int(L"utf8", settings.utf8 ? 1 : 0);
}
