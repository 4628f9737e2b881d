// Sine waves, and how far a signal is from being one. Frequencies are in cycles per frame.
#pragma once

#include <cmath>
#include <complex>
#include <numbers>
#include <span>
#include <vector>

inline std::vector<double> sine(double frequency, size_t frames, double amplitude = 1) {
    std::vector<double> samples(frames);
    for (size_t i = 0; i < frames; ++i)
        samples[i] = amplitude * std::sin(2 * std::numbers::pi * frequency * i);
    return samples;
}

inline double decibels(double ratio) {
    return 20 * std::log10(ratio);
}

// The amplitude of a sine with the signal's power.
inline double amplitude_of(std::span<const double> samples) {
    double energy = 0;
    for (double sample : samples)
        energy += sample * sample;
    return std::sqrt(2 * energy / samples.size());
}

struct sine_fit {
    double amplitude;
    // In frames, against a sine that starts at frame 0.
    double delay;
    // The amplitude of everything else.
    double residue;
};

// The least-squares fit to the frames from `first` on.
inline sine_fit fit_sine(std::span<const double> samples, double frequency, size_t first) {
    const double step = 2 * std::numbers::pi * frequency;
    double ss = 0, cc = 0, sc = 0, xs = 0, xc = 0;
    for (size_t i = first; i < samples.size(); ++i) {
        const double s = std::sin(step * i), c = std::cos(step * i);
        ss += s * s, cc += c * c, sc += s * c, xs += samples[i] * s, xc += samples[i] * c;
    }
    const double determinant = ss * cc - sc * sc;
    const double a = (xs * cc - xc * sc) / determinant, b = (xc * ss - xs * sc) / determinant;
    std::vector<double> rest;
    for (size_t i = first; i < samples.size(); ++i)
        rest.push_back(samples[i] - a * std::sin(step * i) - b * std::cos(step * i));
    return {std::hypot(a, b), -std::atan2(b, a) / step, amplitude_of(rest)};
}

template <typename Sample>
std::vector<double> channel_of(const std::vector<Sample>& frames, size_t channel, size_t channels) {
    std::vector<double> samples;
    for (size_t i = channel; i < frames.size(); i += channels)
        samples.push_back(frames[i]);
    return samples;
}

template <typename Sample>
int bytes_of(const std::vector<Sample>& samples) {
    return int(samples.size() * sizeof(Sample));
}

template <typename Sample>
void append_bytes(std::vector<Sample>& samples, const void* data, int bytes) {
    const auto* first = static_cast<const Sample*>(data);
    samples.insert(samples.end(), first, first + bytes / sizeof(Sample));
}
