/*
 * Measures sounds: their level, their strength at a frequency, their strongest frequency, and how
 * closely two of them agree. amplitude_at() and dominant_frequency() share windowed(), which looks
 * at the first channel only; tones_heard() applies amplitude_at() to successive tenths of a
 * second, and flaws_in_rising_tones() judges the resulting order. snr() and aligned_snr() both
 * rest on shifted_snr(), which compares the channels together and needs equal channel counts.
 */
#include "tests/kit/audio.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <complex>
#include <numbers>
#include <span>
#include <stdexcept>

namespace kit {
namespace {

using spectrum = std::vector<std::complex<double>>;
constexpr double turn = 2 * std::numbers::pi;

// The first channel under a Blackman-Harris window, scaled so that a tone's bin holds the tone's amplitude.
std::vector<double> windowed(const sound& source) {
    if (source.frames() == 0)
        throw std::runtime_error("there is no sound to measure");
    constexpr double weights[] = {0.35875, -0.48829, 0.14128, -0.01168};
    std::vector<double> samples = source.channel(0).samples;
    for (size_t index = 0; index < samples.size(); ++index) {
        double window = 0;
        for (int term = 0; term < 4; ++term)
            window += weights[term] * std::cos(turn * term * index / samples.size());
        // The window's values add up to the first weight times the length, and a real tone splits
        // its amplitude between a positive and a negative frequency. Dividing by that sum and
        // doubling makes a tone of amplitude 0.5 measure as about 0.5.
        samples[index] *= window * 2 / (weights[0] * samples.size());
    }
    return samples;
}

// The size is a power of two.
spectrum fourier_transform(const spectrum& values) {
    // Splits the values into even and odd places, transforms each half by recursion and combines
    // them. A single value is its own transform, which ends the recursion.
    const size_t half = values.size() / 2;
    if (half == 0)
        return values;
    spectrum even(half), odd(half), result(values.size());
    for (size_t index = 0; index < half; ++index) {
        even[index] = values[2 * index];
        odd[index] = values[2 * index + 1];
    }
    even = fourier_transform(even);
    odd = fourier_transform(odd);
    for (size_t bin = 0; bin < half; ++bin) {
        auto turned = odd[bin] * std::polar(1.0, -turn * bin / values.size());
        result[bin] = even[bin] + turned;
        // Half a turn further on, the odd part's factor only changes its sign, so one product
        // serves two bins.
        result[bin + half] = even[bin] - turned;
    }
    return result;
}

double snr_of(std::span<const double> reference, std::span<const double> actual) {
    double signal = 0, error = 0;
    for (size_t index = 0; index < std::min(reference.size(), actual.size()); ++index) {
        signal += reference[index] * reference[index];
        error += (reference[index] - actual[index]) * (reference[index] - actual[index]);
    }
    // A silent reference gives minus infinity. With no error the division yields infinity, and so
    // does the logarithm. An error with a hundredth of the signal's energy gives 20 dB.
    return signal == 0 ? -HUGE_VAL : 10 * std::log10(signal / error);
}

// A positive shift means that `actual` is late. Looks at no more than `count` samples, from the middle of the overlap.
double shifted_snr(const sound& reference, const sound& actual, int shift, size_t count = SIZE_MAX) {
    if (reference.channels != actual.channels)
        throw std::runtime_error("cannot compare sounds with different numbers of channels");
    auto from_frame = [](const sound& source, int frame) {
        // A negative start becomes 0, so a shift cuts only one side: at 5, the reference starts at
        // frame 0 and `actual` at frame 5.
        return std::span(source.samples).subspan(std::clamp<int>(frame, 0, source.frames()) * source.channels);
    };
    auto expected = from_frame(reference, -shift), found = from_frame(actual, shift);
    const size_t overlap = std::min(expected.size(), found.size());
    count = std::min(count, overlap);
    // Both sides skip the same number of samples, so the pairs stay matched. An overlap of 10000
    // with a count of 4096 starts at 2952.
    return snr_of(expected.subspan((overlap - count) / 2, count), found.subspan((overlap - count) / 2, count));
}

} // namespace

double peak(const sound& source) {
    double highest = 0;
    for (double sample : source.samples)
        highest = std::max(highest, std::abs(sample));
    return highest;
}

double rms(const sound& source) {
    double energy = 0;
    for (double sample : source.samples)
        energy += sample * sample;
    // The mean runs over the samples of all channels together; there must be at least one sample.
    return std::sqrt(energy / source.samples.size());
}

double decibels(double amplitude_ratio) {
    return 20 * std::log10(amplitude_ratio);
}

double amplitude_at(const sound& source, double hertz) {
    std::vector<double> samples = windowed(source);
    std::complex<double> sum;
    for (size_t index = 0; index < samples.size(); ++index)
        sum += samples[index] * std::polar(1.0, -turn * hertz * index / source.rate);
    return std::abs(sum);
}

std::vector<double> tones_heard(const sound& recording, const std::vector<double>& tones) {
    const size_t tenth = static_cast<size_t>(recording.rate / 10);
    std::vector<double> heard;
    // Only whole tenths are measured; a shorter rest at the end is left out.
    for (size_t at = 0; at + tenth <= recording.frames(); at += tenth) {
        const sound part = recording.slice(at, tenth);
        std::vector<double> levels;
        for (double hertz : tones)
            levels.push_back(amplitude_at(part, hertz));
        const auto loudest = std::ranges::max_element(levels);
        // Below this level a tenth counts as holding none of the tones and adds nothing to the
        // list.
        if (loudest != levels.end() && *loudest > 0.05)
            heard.push_back(tones[static_cast<size_t>(loudest - levels.begin())]);
    }
    return heard;
}

std::string flaws_in_rising_tones(const sound& recording, const std::vector<double>& tones) {
    // Silence before and after the tones is no gap, so it goes first.
    const sound heard = trim_silence(recording);
    const std::vector<double> order = tones_heard(heard, tones);
    std::vector<std::string> flaws;
    // Equal neighbours count as sorted, so a tone may fill several tenths; a lower tone after a
    // higher one means a restart.
    if (!std::ranges::is_sorted(order))
        flaws.push_back("started again");
    if (order.empty() || tones.empty() || order.back() != tones.back())
        flaws.push_back("the last tone is not heard");
    // At 44100 Hz a gap counts from 441 frames, and one of 882 is reported as 20 ms.
    if (const size_t gap = longest_silence(heard); gap >= static_cast<size_t>(heard.rate / 100))
        flaws.push_back("a gap of " + std::to_string(gap * 1000 / static_cast<size_t>(heard.rate)) + " ms");
    std::string joined;
    for (const std::string& flaw : flaws)
        joined += (joined.empty() ? "" : "; ") + flaw;
    return joined;
}

double dominant_frequency(const sound& source) {
    std::vector<double> samples = windowed(source);
    // Padded with zeros to a power of two, as the transform requires, and to at least 16 bins. One
    // second at 44100 Hz gets 65536 bins, about 0.67 Hz apart.
    spectrum bins(std::bit_ceil(samples.size() + 8));
    std::ranges::copy(samples, bins.begin());
    bins = fourier_transform(bins);

    auto level = [](std::complex<double> bin) { return std::log(std::norm(bin)); };
    // Bin 0, the constant part, is left out, and the search stops before the middle; the top bin
    // thus has a neighbour on either side.
    auto top = std::ranges::max_element(bins.begin() + 1, bins.begin() + bins.size() / 2, {}, level);
    // The true peak is the vertex of the parabola through the top bin and its neighbours.
    double left = level(top[-1]), middle = level(top[0]), right = level(top[1]);
    // Levels of 1, 3 and 2 give -1 / -6, so the peak lies a sixth of a bin to the right.
    double offset = (left - right) / (2 * (left - 2 * middle + right));
    return (top - bins.begin() + offset) * source.rate / bins.size();
}

double snr(const sound& reference, const sound& actual) {
    return shifted_snr(reference, actual, 0);
}

double aligned_snr(const sound& reference, const sound& actual, int max_shift_frames) {
    // A short excerpt ranks the shifts. Periodic sound fits at many, so the whole decides between the best few.
    constexpr size_t excerpt_samples = 4096, finalists = 32;
    // At most half the shorter sound, so that a good part of both still overlaps at the largest
    // shift.
    const int limit = std::min<int>(max_shift_frames, std::min(reference.frames(), actual.frames()) / 2);
    std::vector<std::pair<double, int>> ranked;
    // The default limit makes up to 8193 shifts, too many to compare in full; only the finalists
    // are.
    for (int shift = -limit; shift <= limit; ++shift)
        ranked.emplace_back(shifted_snr(reference, actual, shift, excerpt_samples), shift);
    std::ranges::sort(ranked, std::greater());

    // Starting from no shift keeps the result from falling below snr(), even if shift 0 is not a
    // finalist.
    double best = snr(reference, actual);
    for (auto [_, shift] : std::span(ranked).first(std::min(finalists, ranked.size())))
        best = std::max(best, shifted_snr(reference, actual, shift));
    return best;
}

} // namespace kit
