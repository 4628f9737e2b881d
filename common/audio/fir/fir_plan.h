#pragma once

#include "common/audio/fir/filter_design.h"
#include "common/audio/fir/fir_converter.h"

#include <optional>

// The rates at which the two stages of a conversion run.
struct fir_plan {
    fir_quality quality;
    // The long filter runs at `fft_rate`, which is `oversample` times the higher of the two rates.
    int oversample;
    int fft_rate;
    // The least common multiple of the two rates.
    int poly_rate;

    // The polyphase filter for an input at `input_rate`. It passes the band of a signal at `signal_rate`, and may take
    // until half the rate of the long filter to fall off.
    std::vector<double> polyphase_prototype(int signal_rate, int input_rate) const;
};

// Empty when the rates cannot be converted.
std::optional<fir_plan> plan_fir_conversion(const fir_params& params);
