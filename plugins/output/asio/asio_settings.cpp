/*
 * Loading and saving go through one table that ties each field to its key, so the two directions
 * cannot drift apart.
 */
#include "plugins/output/asio/asio_settings.h"

#include "common/core/settings_table.h"

namespace {

using row = setting_row<asio_values>;
// The priority and the rate are indexes bounded by the length of their arrays; the driver's index
// has no bound here, since its list is not a constant.
constexpr row rows[] = {
    row::at<&asio_values::driver>(L"driver", settings_rows::as_before),
    // A priority that names none of the table's is the first, not the default.
    row::at<&asio_values::priority_index>(L"priority", settings_rows::as_before)
        .index_into(std::size(asio_priorities), 0),
    row::at<&asio_values::buffer_ms>(L"buffer", settings_rows::as_before),
    row::at<&asio_values::resample>(L"resample", settings_rows::as_before),
    row::part<&asio_values::resampling>(),
    row::at<&asio_values::rate_index>(L"resample_samplerate", settings_rows::as_before)
        .index_into(std::size(asio_rates)),
};

} // namespace

void asio_values::read(const config_section& section) {
    load_settings(section, rows, *this);
}

void asio_values::write(const config_section& section) const {
    save_settings(section, rows, *this);
}
