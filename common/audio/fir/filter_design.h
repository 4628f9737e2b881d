#pragma once

#include <vector>

// Kaiser's design rules for a low-pass of a given stop-band attenuation.
struct fir_quality {
    double stopband_db;
    // The long filter starts at `fft_filter_len` taps and doubles until its transition band is narrower than this.
    double transition_hz;
    int fft_filter_len;

    // The odd number of taps that a transition band of that width needs.
    int taps_for_transition(double width_hz, double rate) const;
    double transition_of_taps(int taps, double rate) const;
    int long_filter_taps(double rate) const;
    // A windowed sinc whose gain in the pass band is `gain`.
    std::vector<double> lowpass(int taps, double cutoff_hz, double rate, double gain) const;
};

constexpr fir_quality best_fir_quality{120, 200, 8192};
constexpr fir_quality fast_fir_quality{96, 8000, 1024};
