// The effect "Equalizer 2". Each chain has an object, and so a history, of its own; the setting is common to all.
#pragma once

#include "contracts/dsp_filter.h"
#include "plugins/dsp/equalizer2/band_state.h"
#include "shared/equalizer/filter_bank.h"

#include <optional>

class equalizer2_filter : public created_component<dsp_filter> {
public:
    const wchar_t* get_name() override { return L"Equalizer 2"; }
    config_page* get_config_page() override;
    void* process(void* data, int bytes, int* out_bytes, const audio_format* in, audio_format* out) override;
    void reset() override;

private:
    void follow_band_state();

    std::optional<filter_bank> bank_;
    int band_count_ = 0;
    unsigned revision_ = 0;
};
