// The device and the ring length that every WaveOut output takes when it opens.
#pragma once

#include "common/core/settings_table.h"
#include "common/core/shared_settings.h"
#include "shared/output/device_page.h"

inline constexpr const wchar_t* wave_name = L"WaveOut";

struct wave_values {
    int device = 0; // see wave_device_names
    int buffer_ms = default_buffer_ms;

    void read(const config_section& section);
    void write(const config_section& section) const;
};

// Both read and write walk this one table, so a setting needs a member in wave_values and a row
// here, or it is neither loaded nor saved. The string is the key looked up in the section; after a
// rename, values stored under the old key are no longer found.
inline constexpr setting_row<wave_values> wave_rows[] = {
    setting_row<wave_values>::at<&wave_values::device>(L"device", settings_rows::as_before),
    setting_row<wave_values>::at<&wave_values::buffer_ms>(L"buffer", settings_rows::as_before),
};

inline void wave_values::read(const config_section& section) {
    load_settings(section, wave_rows, *this);
}

inline void wave_values::write(const config_section& section) const {
    save_settings(section, wave_rows, *this);
}

inline shared_settings<wave_values> wave_settings;
using wave_settings_loader = settings_loader<wave_settings>;
