/*
 * Keeps the state that outputs share and calls the derived class only when the audible level's
 * settings really change. The setters take the lock themselves; open_for does not, so its caller
 * must hold it.
 */
#include "shared/output/device_output.h"

#include "common/core/core.h"
#include "common/core/text.h"
#include "contracts/config_page.h"
#include "shared/output/wave_format.h"

#include <algorithm>
#include <utility>

config_page* device_output::get_config_page() {
    auto is_ours = [&](config_page& page) {
        return equal_ignoring_case(or_empty(page.get_parent_name()), output_page_parent) &&
               equal_ignoring_case(or_empty(page.get_name()), page_name_);
    };
    return find_component<config_page>(is_ours).release();
}

void device_output::set_volume(int volume) {
    auto_sync guard(output_lock);
    volume = std::clamp(volume, 0, full_volume);
    if (std::exchange(volume_, volume) != volume)
        level_changed();
}

void device_output::set_mute(bool muted) {
    auto_sync guard(output_lock);
    if (std::exchange(muted_, muted) != muted)
        level_changed();
}

bool device_output::open_for(const audio_format& format) {
    if (!is_well_formed(format))
        return false;
    // Closing comes first, while format() still gives the old format. For equal samples open() is
    // called without a close before it.
    if (!same_samples(format, format_))
        close();
    format_ = format;
    return open();
}
