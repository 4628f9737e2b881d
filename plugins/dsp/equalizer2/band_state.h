// The one setting that all filter objects follow. The page writes it, and each processing thread takes a copy when
// the revision has moved on.
#pragma once

#include "contracts/app_lifecycle.h"
#include "shared/equalizer/band_values.h"

// The preamplifier and 25, 31 or 61 bands.
band_values current_band_values();
void set_current_band_values(const band_values& values);
// Never 0.
unsigned band_values_revision();

inline int band_count_of(const band_values& values) {
    return int(values.size()) - 1;
}

// The settings file keeps values for each band count, and which count is chosen.
int stored_band_count();
void store_band_count(int count);
band_values stored_band_values(int count);
void store_band_values(const band_values& values);

class band_state_loader : public static_component<app_lifecycle> {
public:
    void on_init() override { set_current_band_values(stored_band_values(stored_band_count())); }
};
