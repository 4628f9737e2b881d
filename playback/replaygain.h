// The `replaygain_applier` component.
#pragma once

#include "contracts/replaygain_applier.h"

#include <atomic>

class replaygain final : public static_component<replaygain_applier> {
public:
    // The settings file and the slider count the preamp in hundredths of a dB.
    static constexpr int default_preamp_hundredths = 500;
    // As far as the page's slider goes either way.
    static constexpr int preamp_limit_hundredths = 1200;

    static replaygain& instance();

    void load();
    void save() const;
    int preamp_hundredths() const;

    replaygain_mode get_mode() override { return mode_; }
    double get_preamp() override { return preamp_; }
    void set_mode(replaygain_mode mode) override { mode_ = mode; }
    void set_preamp(double preamp) override { preamp_ = preamp; }
    void apply(const list_info& track, const audio_format& format, void* data, int bytes) override;

private:
    std::atomic<replaygain_mode> mode_ = replaygain_mode::off;
    std::atomic<double> preamp_ = 0;
};
