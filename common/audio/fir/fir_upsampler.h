#pragma once

#include "common/audio/fir/fft_filter.h"
#include "common/audio/fir/fir_plan.h"
#include "common/audio/fir/polyphase_filter.h"

// Interpolates to a multiple of the output rate, removes the images of the input there, and decimates.
class fir_upsampler : public fir_converter {
public:
    fir_upsampler(const fir_params& params, const fir_plan& plan);

private:
    int frames_needed() const override;
    std::span<const float> convert_channel(int channel, std::span<const float> samples) override;
    void next_block() override;

    int64_t block_ticks() const { return int64_t(lowpass_.block_size()) * interpolator_.step(); }
    int frames_produced() const { return (lowpass_.block_size() - out_offset_ - 1) / oversample_ + 1; }

    int oversample_;
    polyphase_filter interpolator_;
    fft_filter lowpass_;
    // For each channel, the input that the interpolator has yet to pass.
    std::vector<std::vector<float>> in_store_;
    int in_frames_;
    int64_t read_pos_ = 0;
    // The first sample of the block that the decimation keeps.
    int out_offset_ = 0;
    std::vector<float> out_block_;
};
