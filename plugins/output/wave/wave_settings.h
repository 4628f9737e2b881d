// The device and the ring length that every WaveOut output takes when it opens.
#pragma once

#include "common/core/shared_settings.h"
#include "shared/output/device_page.h"

inline constexpr const wchar_t* wave_name = L"WaveOut";

struct wave_values {
    int device = 0; // see wave_device_names
    int buffer_ms = default_buffer_ms;

    void read(const config_section& section) {
        device = section.read_int(L"device", device);
        buffer_ms = section.read_int(L"buffer", buffer_ms);
    }
    void write(const config_section& section) const {
        section.write_int(L"device", device);
        section.write_int(L"buffer", buffer_ms);
    }
};

inline shared_settings<wave_values> wave_settings;
using wave_settings_loader = settings_loader<wave_settings>;
