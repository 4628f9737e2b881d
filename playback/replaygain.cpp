#include "playback/replaygain.h"

#include "common/core/config_section.h"
#include "playback/gain.h"

#include <cmath>

namespace {

constexpr const wchar_t* mode_key = L"replaygain_mode";
constexpr const wchar_t* preamp_key = L"replaygain_preamp";

} // namespace

replaygain& replaygain::instance() {
    static replaygain applier;
    return applier;
}

void replaygain::load() {
    const config_section section = own_config_section();
    set_mode(replaygain_mode{section.read_int(mode_key)});
    set_preamp(section.read_int(preamp_key, default_preamp_hundredths) / 100.0);
}

void replaygain::save() const {
    const config_section section = own_config_section();
    section.write_int(mode_key, static_cast<int>(mode_.load()));
    section.write_int(preamp_key, preamp_hundredths());
}

int replaygain::preamp_hundredths() const {
    // 0.29 times 100 is just under 29: truncated as it is, the value would shrink at every exit.
    constexpr double rounding_slack = 1e-6;
    const double hundredths = preamp_ * 100;
    return static_cast<int>(hundredths + std::copysign(rounding_slack, hundredths));
}

void replaygain::apply(const list_info& track, const audio_format& format, void* data, int bytes) {
    const replaygain_mode mode = mode_;
    if (mode == replaygain_mode::off)
        return;
    const double gain = mode == replaygain_mode::track ? track.track_gain : track.album_gain;
    if (gain == 0 && (mode == replaygain_mode::track || mode == replaygain_mode::album))
        return;
    const double factor = std::pow(10, (gain + preamp_) / 20);
    if (factor != 1 && std::isfinite(factor))
        scale_samples(format, block_at(data, bytes), factor);
}
