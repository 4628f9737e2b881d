#include "playback/settings_values.h"

#include "common/core/config_section.h"

void general_settings::read(const config_section& section) {
    load_settings(section, general_rows, *this);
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
