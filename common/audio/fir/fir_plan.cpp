/*
 * Chooses the rates at which both filters run, or refuses the conversion, and designs the short
 * filter between those rates.
 */
#include "common/audio/fir/fir_plan.h"

#include <algorithm>
#include <climits>
#include <numeric>

namespace {

// Far above any audio. The filters grow with the rate, which a damaged file can state freely.
constexpr int highest_rate = 4'000'000;

// The long filter's rate must divide the common rate.
std::optional<int> oversample_for(int k) {
    if (k == 1)
        return 1;
    for (int factor : {2, 3})
        if (k % factor == 0)
            return factor;
    return std::nullopt;
}

} // namespace

std::optional<fir_plan> plan_fir_conversion(const fir_params& params) {
    const auto [lower, higher] = std::minmax(params.in_rate, params.out_rate);
    if (params.channels < 1 || lower < 1 || lower == higher || higher > highest_rate)
        return std::nullopt;
    const int64_t poly_rate = std::lcm(int64_t(lower), int64_t(higher));
    // This quotient is the lower rate divided by the greatest common divisor. 44100 and 48000 give
    // 147, so the factor is 3 and the long filter runs at 144000 Hz; 40000 and 48000 give 5 and
    // are refused.
    const std::optional<int> oversample = oversample_for(int(poly_rate / higher));
    // The common rate is computed in 64 bits, since two allowed rates can have a multiple beyond
    // an int, and is narrowed only after this test.
    if (!oversample || poly_rate > INT_MAX)
        return std::nullopt;
    return fir_plan{.quality = params.fast ? fast_fir_quality : best_fir_quality,
                    .oversample = *oversample,
                    .fft_rate = higher * *oversample,
                    .poly_rate = int(poly_rate)};
}

std::vector<double> fir_plan::polyphase_prototype(int signal_rate, int input_rate) const {
    // From 44100 to 48000 Hz the pass band ends at 22050 and 49950 Hz remain for the fall, which
    // puts the cutoff at 47025.
    const int pass_edge = signal_rate / 2, transition = fft_rate / 2 - pass_edge;
    return quality.lowpass(quality.taps_for_transition(transition, poly_rate), pass_edge + transition / 2.0, poly_rate,
                           poly_rate / input_rate);
}
