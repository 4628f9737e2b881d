/*
 * Holds the band values that are in force, shared by the page and the processing threads, and
 * moves them to and from the settings. Writers replace the whole set under `values_lock` and raise
 * `revision`; readers compare the revision, which takes no lock, and copy the set only when it has
 * changed.
 */
#include "plugins/dsp/equalizer2/band_state.h"

#include "common/core/config_section.h"
#include "common/core/critsec.h"
#include "common/core/settings_table.h"
#include "common/core/text.h"
#include "plugins/dsp/equalizer2/band_tables.h"

#include <atomic>

namespace {

critsec values_lock;
band_values current(most_bands + 1);
// Starts at 1, so a filter that begins with 0 always takes the values on its first block.
std::atomic<unsigned> revision = 1;

// Each band count keeps its values under a key of its own.
struct stored_bands {
    int count = 0;
    std::wstring values;
};

// The count must be set before the values are loaded or saved, as it makes the key: 31 bands are
// kept under "Band31".
std::wstring values_key(const stored_bands& stored) {
    return format_wide(L"Band%d", stored.count);
}

using stored_row = setting_row<stored_bands>;

constexpr stored_row count_rows[] = {stored_row::at<&stored_bands::count>(L"bands", 0)};
constexpr stored_row values_rows[] = {stored_row::at<&stored_bands::values>(L"").keyed_by(values_key)};

} // namespace

band_values current_band_values() {
    auto_sync locked(values_lock);
    return current;
}

void set_current_band_values(const band_values& values) {
    auto_sync locked(values_lock);
    current = values;
    ++revision;
}

unsigned band_values_revision() {
    return revision;
}

int stored_band_count() {
    stored_bands stored;
    load_settings(own_config_section(), count_rows, stored);
    // A count still at its initial 0 becomes 61 here.
    return valid_band_count(stored.count);
}

void store_band_count(int count) {
    save_settings(own_config_section(), count_rows, stored_bands{count});
}

band_values stored_band_values(int count) {
    stored_bands stored{count};
    load_settings(own_config_section(), values_rows, stored);
    // One more than the bands, for the preamplifier: 25 bands make 26 values.
    return parse_band_values(stored.values, count + 1, slider_reach);
}

void store_band_values(const band_values& values) {
    save_settings(own_config_section(), values_rows, stored_bands{band_count_of(values), format_band_values(values)});
}
