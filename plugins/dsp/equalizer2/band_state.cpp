#include "plugins/dsp/equalizer2/band_state.h"

#include "common/core/config_section.h"
#include "common/core/critsec.h"
#include "common/core/text.h"
#include "plugins/dsp/equalizer2/band_tables.h"

#include <atomic>

namespace {

constexpr const wchar_t* count_key = L"bands";

critsec values_lock;
band_values current(most_bands + 1);
std::atomic<unsigned> revision = 1;

std::wstring values_key(int count) {
    return format_wide(L"Band%d", count);
}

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
    return valid_band_count(own_config_section().read_int(count_key));
}

void store_band_count(int count) {
    own_config_section().write_int(count_key, count);
}

band_values stored_band_values(int count) {
    return parse_band_values(own_config_section().read(values_key(count).c_str()), count + 1);
}

void store_band_values(const band_values& values) {
    own_config_section().write(values_key(band_count_of(values)).c_str(), format_band_values(values));
}
