// The playback options as plain values, with their defaults and their form in the settings file.
#pragma once

#include "contracts/playback_settings.h"

class config_section;

inline constexpr const wchar_t* default_output_name = L"DirectSound";

// Both read and write themselves as shared_settings asks; a value missing from the file keeps its default.
struct general_settings {
    void read(const config_section& section);
    void write(const config_section& section) const;

    std::wstring mpeg_decoder = L"mpg123";
    std::wstring output = default_output_name;
    int resolution = 0;
    int dither = 0;
    playback_priority priority = playback_priority::above_normal;
};

struct switched_length {
    bool enabled;
    int ms;
};

struct silence_settings {
    bool enabled = false;
    silence_method method = silence_method::loudness;
    int window_ms = 100;
    double threshold_db = -40;
    int length_ms = 5000;
};

struct advanced_settings {
    void read(const config_section& section);
    void write(const config_section& section) const;

    switched_length auto_cross{false, -2000};
    switched_length force_cross{false, -1000};
    switched_length fade{false, 1000};
    switched_length seek_fade{false, 200};
    switched_length visual{true, 100};
    silence_settings silence;
};
