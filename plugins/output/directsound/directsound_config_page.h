/*
 * Keeps the listed devices' GUIDs from the page's creation until its values are saved.
 */
#pragma once

#include "shared/output/device_page.h"

class directsound_config_page : public device_page {
public:
    directsound_config_page();

private:
    void on_create() override;
    void save_values(int chosen, int buffer_ms) override;

    std::vector<GUID> listed_devices_;
};
