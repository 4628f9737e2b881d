/*
 * Shows the waveOut devices with the stored choice and buffer length, and saves the pair that the
 * base page passes back.
 */
#pragma once

#include "plugins/output/wave/wave_settings.h"
#include "shared/output/wave_queue.h"

class wave_config_page : public device_page {
public:
    wave_config_page() : device_page(wave_name) {}

private:
    void on_create() override {
        const wave_values values = wave_settings.get();
        show_values(wave_device_names(), values.device, values.buffer_ms);
    }
    void save_values(int chosen, int buffer_ms) override { wave_settings.save({chosen, buffer_ms}); }
};
