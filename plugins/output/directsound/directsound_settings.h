// The device and the ring length that every DirectSound output takes when it opens.
#pragma once

#include "common/core/shared_settings.h"
#include "shared/output/device_page.h"

inline constexpr const wchar_t* directsound_page_name = L"Direct Sound";

struct directsound_values {
    GUID device{}; // all zero for the primary device
    int buffer_ms = default_buffer_ms;

    void read(const config_section& section);
    void write(const config_section& section) const;
};

inline shared_settings<directsound_values> directsound_settings;
using directsound_settings_loader = settings_loader<directsound_settings>;
