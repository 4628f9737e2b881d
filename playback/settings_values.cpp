#include "playback/settings_values.h"

#include "common/core/config_section.h"
#include "common/core/core.h"
#include "contracts/output.h"

void general_settings::read(const config_section& section) {
    load_settings(section, general_rows, *this);
    // An output that is no longer installed, or never was, would leave the player silent.
    if (!core::create_output(output.c_str()))
        output = default_output_name;
}

void general_settings::write(const config_section& section) const {
    save_settings(section, general_rows, *this);
}

void advanced_settings::read(const config_section& section) {
    load_settings(section, advanced_rows, *this);
}

void advanced_settings::write(const config_section& section) const {
    save_settings(section, advanced_rows, *this);
}
