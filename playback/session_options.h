// The playback settings as a session reads them. The mini player's sessions see none: everything is off for them.
#pragma once

#include "contracts/playback_settings.h"

// Read when a track is opened. A length of 0 means off.
struct track_options {
    int resolution = 0;
    int dither = 0;
    int fade_ms = 0;
    int seek_fade_ms = 0;
    bool visual_enabled = false;
    int visual_ms = 0;
};

class session_options {
public:
    explicit session_options(bool main_player);

    std::wstring output_name() const;
    track_options for_track() const;
    // Negative for an overlap between tracks, positive for a gap, 0 for neither.
    int cross_ms() const;
    // Whether a stopped session sounds on beside the next one.
    bool forces_crossfade() const;

private:
    using length_getter = void (playback_settings::*)(bool&, int&);
    int length_if_enabled(length_getter get) const;

    component_ptr<playback_settings> settings_;
};
