/*
 * Declares the S/PDIF settings page, which adds its own lists and slider to the base class's
 * resampler choice.
 */
#pragma once

#include "plugins/output/spdif/spdif_settings.h"
#include "shared/output/resampling_page.h"

class spdif_config_page : public settings_resampling_page<spdif_settings> {
public:
    spdif_config_page();

private:
    void on_create() override;
    void on_command(int id, int code) override;
    void on_apply() override;
    void show_values(const spdif_values& values) override;
};
