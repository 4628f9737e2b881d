// What every S/PDIF output of the process shares. The resampling values take effect at the next write, the others
// when an output opens.
#pragma once

#include "common/core/shared_settings.h"
#include "shared/output/device_mutex.h"
#include "shared/output/output_resampler.h"

inline constexpr const wchar_t* spdif_name = L"SPDIF PassThrough";
inline constexpr int spdif_bitrates_kbps[] = {320, 384, 448, 512, 576, 640};
inline constexpr int spdif_block_sizes[] = {512, 1024, 2048, 4096, 8192, 16384, 32768};

struct spdif_values {
    int device = 0; // see wave_device_names
    int bitrate_index = 1;
    int buffer_ms = 1000;
    int block_size_index = 5;
    resampler_choice resampling;

    void read(const config_section& section);
    void write(const config_section& section) const;
};

inline shared_settings<spdif_values> spdif_settings;
using spdif_settings_loader = settings_loader<spdif_settings>;

inline device_mutex spdif_mutex(L"UGHN-VAOFX-768EY521-U94W-6X5-8394-445884487537");
