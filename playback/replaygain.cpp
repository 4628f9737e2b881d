/*
 * Scales a block of samples by the track's or album's gain plus a preamp, and keeps mode and
 * preamp in the settings. `load` and `save` convert between the stored whole hundredths of a dB
 * and the dB that `apply` works in. Mode and preamp are atomics, so `apply` can read them without
 * a lock while another thread sets them.
 */
#include "playback/replaygain.h"

#include "common/core/config_section.h"
#include "common/core/settings_table.h"
#include "playback/gain.h"

#include <cmath>

namespace {

// The applier's values as the settings file keeps them.
struct stored_replaygain {
    replaygain_mode mode = replaygain_mode::off;
    int preamp_hundredths = replaygain::default_preamp_hundredths;
};

using stored_row = setting_row<stored_replaygain>;

constexpr stored_row stored_rows[] = {
    stored_row::at<&stored_replaygain::mode>(L"replaygain_mode", settings_rows::as_before),
    stored_row::at<&stored_replaygain::preamp_hundredths>(L"replaygain_preamp", settings_rows::as_before)
        .within(-replaygain::preamp_limit_hundredths, replaygain::preamp_limit_hundredths),
};

} // namespace

replaygain& replaygain::instance() {
    static replaygain applier;
    return applier;
}

void replaygain::load() {
    stored_replaygain stored;
    load_settings(own_config_section(), stored_rows, stored);
    set_mode(stored.mode);
    set_preamp(stored.preamp_hundredths / 100.0);
}

void replaygain::save() const {
    save_settings(own_config_section(), stored_rows, stored_replaygain{mode_.load(), preamp_hundredths()});
}

int replaygain::preamp_hundredths() const {
    // 0.29 times 100 is just under 29: truncated as it is, the value would shrink at every exit.
    constexpr double rounding_slack = 1e-6;
    // The slack takes the value's sign, so that -0.29 gives -29 and not -28.
    const double hundredths = preamp_ * 100;
    return static_cast<int>(hundredths + std::copysign(rounding_slack, hundredths));
}

void replaygain::apply(const list_info& track, const audio_format& format, void* data, int bytes) {
    // Read once, so that a change during the call cannot pair one mode's gain with another's
    // check.
    const replaygain_mode mode = mode_;
    if (mode == replaygain_mode::off)
        return;
    const double gain = mode == replaygain_mode::track ? track.track_gain : track.album_gain;
    if (!list_info::has_gain(gain) && (mode == replaygain_mode::track || mode == replaygain_mode::album))
        return;
    // From dB to an amplitude factor: a gain of -6 with a preamp of 5 gives 10^(-1/20), about
    // 0.89.
    const double factor = std::pow(10, (gain + preamp_) / 20);
    if (factor != 1 && std::isfinite(factor))
        scale_samples(format, block_at(data, bytes), factor);
}
