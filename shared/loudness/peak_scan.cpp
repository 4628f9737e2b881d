/*
 * Finds the peak with one of two functions that give the same result, chosen by what the processor
 * can do. The choice is made on the first call and kept in a static, whose initialisation C++
 * guards against concurrent callers.
 */
#include "shared/loudness/peak_scan.h"

#include <cmath>

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

namespace {

double plain_peak(const double* values, unsigned count, double peak) {
    // A NaN compares false and so leaves the peak as it was.
    for (unsigned index = 0; index < count; ++index)
        if (std::fabs(values[index]) > peak)
            peak = std::fabs(values[index]);
    return peak;
}

// Conditional moves in place of branches: a block of noise mispredicts every other comparison.
double branch_free_peak(const double* values, unsigned count, double peak) {
    // Four independent maxima, so that a comparison need not wait for the one before. Each begins
    // at the start value, which thus survives the merge.
    double peaks[4] = {peak, peak, peak, peak};
    unsigned index = 0;
    for (; index + 4 <= count; index += 4)
        for (int lane = 0; lane < 4; ++lane) {
            double magnitude = std::fabs(values[index + lane]);
            peaks[lane] = magnitude > peaks[lane] ? magnitude : peaks[lane];
        }
    for (double lane_peak : peaks)
        peak = lane_peak > peak ? lane_peak : peak;
    // The up to three values left over: of 10, the loop takes 8 and this takes 2.
    return plain_peak(values + index, count - index, peak);
}

using peak_function = double (*)(const double*, unsigned, double);

peak_function choose_peak_function() {
#if defined(__i386__) || defined(__x86_64__)
    constexpr unsigned conditional_moves = 1u << 15;
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) && (edx & conditional_moves))
        return branch_free_peak;
#endif
    return plain_peak;
}

} // namespace

double peak_scan(const double* values, unsigned count, double start) {
    static const peak_function chosen = choose_peak_function();
    return chosen(values, count, start);
}
