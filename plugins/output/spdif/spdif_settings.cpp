#include "plugins/output/spdif/spdif_settings.h"

void spdif_values::read(const config_section& section) {
    device = section.read_int(L"device", device);
    bitrate_index = read_index(section, L"bitrate", std::size(spdif_bitrates_kbps), bitrate_index);
    buffer_ms = section.read_int(L"buffer", buffer_ms);
    block_size_index = read_index(section, L"resample_blocksize", std::size(spdif_block_sizes), block_size_index);
    resampling.read(section);
}

void spdif_values::write(const config_section& section) const {
    section.write_int(L"bitrate", bitrate_index);
    section.write_int(L"device", device);
    section.write_int(L"buffer", buffer_ms);
    resampling.write(section);
    section.write_int(L"resample_blocksize", block_size_index);
}
