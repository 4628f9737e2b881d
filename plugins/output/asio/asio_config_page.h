/*
 * Declares the ASIO settings page, which fills its controls, reacts to their commands and saves
 * what they hold.
 */
#pragma once

#include "plugins/output/asio/asio_settings.h"
#include "shared/output/resampling_page.h"

class asio_config_page : public settings_resampling_page<asio_settings> {
public:
    asio_config_page();

private:
    void on_create() override;
    void on_command(int id, int code) override;
    void on_apply() override;
    void show_values(const asio_values& values) override;
};
