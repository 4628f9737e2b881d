/*
 * Turns the playback settings into what a session needs, asking the `playback_settings` component
 * anew at each call, so a changed value shows at the next question.
 */
#include "playback/session_options.h"

#include "common/core/core.h"
#include "playback/settings_values.h"

#include <algorithm>

session_options::session_options(bool main_player)
    : settings_(main_player ? first_component<playback_settings>() : nullptr) {}

std::wstring session_options::output_name() const {
    return settings_ ? settings_->get_output() : default_output_name;
}

track_options session_options::for_track() const {
    if (!settings_)
        return {};
    track_options options{.resolution = settings_->get_resolution(),
                          .dither = settings_->get_dither(),
                          .fade_ms = std::max(length_if_enabled(&playback_settings::get_fade), 0),
                          .seek_fade_ms = std::max(length_if_enabled(&playback_settings::get_seek_fade), 0)};
    settings_->get_visual(options.visual_enabled, options.visual_ms);
    return options;
}

int session_options::cross_ms() const {
    return length_if_enabled(&playback_settings::get_auto_cross);
}

bool session_options::forces_crossfade() const {
    // The sign alone decides: -1000 switched on gives true, while 0, or -1000 switched off, gives
    // false.
    return length_if_enabled(&playback_settings::get_force_cross) < 0;
}

// Folds switch and length into one number, so callers need not look at the switch. Without the
// component, `enabled` stays false and the result is 0.
int session_options::length_if_enabled(length_getter get) const {
    bool enabled = false;
    int length_ms = 0;
    if (settings_)
        (settings_.get()->*get)(enabled, length_ms);
    return enabled ? length_ms : 0;
}
