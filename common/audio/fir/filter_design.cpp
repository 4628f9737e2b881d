/*
 * Designs symmetric low-pass filters by weighting an ideal sinc with a Kaiser window. The
 * attenuation alone sets the window's shape, while attenuation and length together set the width
 * of the transition band.
 */
#include "common/audio/fir/filter_design.h"

#include <cmath>
#include <numbers>

namespace {

// Both rules hold for attenuations above 50 dB.
double design_factor(double stopband_db) {
    return (stopband_db - 7.95) / 14.36;
}

double kaiser_alpha(double stopband_db) {
    return 0.1102 * (stopband_db - 8.7);
}

double bessel_i0(double x) {
    double sum = 1, term = 1;
    // Each term (x/2)^2k / k!^2 is made from the one before, and the sum ends once a term is too
    // small to change a double.
    for (int k = 1; term > sum * 1e-17; ++k) {
        term *= x * x / (4.0 * k * k);
        sum += term;
    }
    return sum;
}

double kaiser_window(int n, int length, double alpha, double i0_alpha) {
    // `n` counts from the middle tap, so the position runs from 0 there to 1 at either end.
    const double position = 2.0 * n / (length - 1);
    return bessel_i0(alpha * std::sqrt(1 - position * position)) / i0_alpha;
}

double sinc(double x) {
    return x == 0 ? 1 : std::sin(x) / x;
}

double lowpass_tap(int n, double cutoff_hz, double rate) {
    return 2 * cutoff_hz / rate * sinc(2 * std::numbers::pi * cutoff_hz * n / rate);
}

} // namespace

int fir_quality::taps_for_transition(double width_hz, double rate) const {
    // Setting the lowest bit makes the count odd, as lowpass() needs: 1148 becomes 1149.
    return int(rate / width_hz * design_factor(stopband_db) + 1) | 1;
}

double fir_quality::transition_of_taps(int taps, double rate) const {
    return rate * design_factor(stopband_db) / (taps - 1);
}

int fir_quality::long_filter_taps(double rate) const {
    int length = fft_filter_len;
    // At 384000 Hz and 120 dB, 8191 taps give a band of 366 Hz, too wide for a limit of 200, and
    // 16383 taps give 183. One less than a power of two is odd and still fills a whole block of
    // fft_filter.
    while (transition_of_taps(length - 1, rate) >= transition_hz)
        length *= 2;
    return length - 1;
}

std::vector<double> fir_quality::lowpass(int taps, double cutoff_hz, double rate, double gain) const {
    const double alpha = kaiser_alpha(stopband_db), i0_alpha = bessel_i0(alpha);
    const int middle = taps / 2;
    std::vector<double> filter(taps);
    // The count must be odd: 8191 taps have their middle at 4095 and fill 0 to 8190, whereas an
    // even count would write one past the end.
    for (int n = 0; n <= middle; ++n)
        filter[middle - n] = filter[middle + n] =
            gain * kaiser_window(n, taps, alpha, i0_alpha) * lowpass_tap(n, cutoff_hz, rate);
    return filter;
}
