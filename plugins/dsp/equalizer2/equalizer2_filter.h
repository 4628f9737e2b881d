// The effect "Equalizer 2". Each chain has an object, and so a history, of its own; the setting is common to all.
// Linear, and settled within a short stretch, so playback runs it last and a change is heard at once.
#pragma once

#include "contracts/heard_dsp_filter.h"
#include "plugins/dsp/equalizer2/band_state.h"
#include "shared/equalizer/filter_bank.h"

#include <optional>

class equalizer2_filter : public heard_dsp_filter {
public:
    virtual ~equalizer2_filter() = default;

    const GUID* get_guid() override { return &heard_kind; }
    void release() override { delete this; }
    const wchar_t* get_name() override { return L"Equalizer 2"; }
    config_page* get_config_page() override;
    void* process(void* data, int bytes, int* out_bytes, const audio_format* in, audio_format* out) override;
    void reset() override;
    unsigned settings_revision() override { return band_values_revision(); }

private:
    void follow_band_state();

    std::optional<filter_bank> bank_;
    int band_count_ = 0;
    unsigned revision_ = 0;
};
