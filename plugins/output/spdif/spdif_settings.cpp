/*
 * Loads and saves the S/PDIF settings through one table, so that both directions use the same
 * keys. Bitrate and block size are indices, and their rows carry the length of the list they point
 * into, because the output subscripts those lists directly.
 */
#include "plugins/output/spdif/spdif_settings.h"

#include "common/core/settings_table.h"

namespace {

using row = setting_row<spdif_values>;
constexpr row rows[] = {
    row::at<&spdif_values::bitrate_index>(L"bitrate", settings_rows::as_before)
        .index_into(std::size(spdif_bitrates_kbps)),
    row::at<&spdif_values::device>(L"device", settings_rows::as_before),
    row::at<&spdif_values::buffer_ms>(L"buffer", settings_rows::as_before),
    row::part<&spdif_values::resampling>(),
    row::at<&spdif_values::block_size_index>(L"resample_blocksize", settings_rows::as_before)
        .index_into(std::size(spdif_block_sizes)),
};

} // namespace

void spdif_values::read(const config_section& section) {
    load_settings(section, rows, *this);
}

void spdif_values::write(const config_section& section) const {
    save_settings(section, rows, *this);
}
