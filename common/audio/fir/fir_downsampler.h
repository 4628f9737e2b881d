#pragma once

#include "common/audio/fir/fft_filter.h"
#include "common/audio/fir/fir_plan.h"
#include "common/audio/fir/polyphase_filter.h"

// Stuffs zeros up to a multiple of the input rate, removes what the output rate cannot hold there, and decimates.
class fir_downsampler : public fir_converter {
public:
    fir_downsampler(const fir_params& params, const fir_plan& plan);

private:
    int frames_needed() const override { return (lowpass_.block_size() - stuff_offset_ - 1) / oversample_ + 1; }
    std::span<const float> convert_channel(int channel, std::span<const float> samples) override;
    void next_block() override;

    int history() const { return decimator_.taps() + 1; }
    int64_t block_ticks() const { return int64_t(lowpass_.block_size()) * decimator_.phases(); }
    int frames_produced() const;

    int oversample_;
    fft_filter lowpass_;
    polyphase_filter decimator_;
    // For each channel, the end of the previous filtered block followed by the present one.
    std::vector<std::vector<float>> filtered_;
    // Where the block's first input sample goes.
    int stuff_offset_ = 0;
    int64_t poly_pos_ = 0;
    std::vector<float> out_block_;
};
