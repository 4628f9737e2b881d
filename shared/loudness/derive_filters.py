#!/usr/bin/python3
"""Writes loudness_filters.inc: the two ReplayGain weighting filters for each sample rate.

The first is a 10th-order fit of the inverted equal-loudness curve by the modified Yule-Walker method (Friedlander and
Porat, 1984). It cannot follow the curve's steep bass, so a 2nd-order Butterworth high-pass comes after it.
"""
from pathlib import Path

import numpy as np

RATES = [48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025, 8000, 18900, 37800, 56000, 64000, 88200, 96000, 112000,
         128000, 144000, 176400, 192000]

# Hz and dB: the levels that sound as loud as 80 dB at 1 kHz, from the ReplayGain proposal.
EQUAL_LOUDNESS = [
    (0, 120), (20, 113), (30, 103), (40, 97), (50, 93), (60, 91), (70, 89), (80, 87), (90, 86), (100, 85), (200, 78),
    (300, 76), (400, 76), (500, 76), (600, 76), (700, 77), (800, 78), (900, 79.5), (1000, 80), (1500, 79), (2000, 77),
    (2500, 74), (3000, 71.5), (3700, 70), (4000, 70.5), (5000, 74), (6000, 79), (7000, 84), (8000, 86), (9000, 86),
    (10000, 85), (12000, 95), (15000, 110), (20000, 125)]
LEVEL_BEYOND_HEARING = 140
UNITY_LEVEL = 70

ORDER = 10
LAGS = 4 * ORDER
GRID = 513
HIGH_PASS_HZ = 150
# At low rates the first filter follows more of the bass, and ReplayGain lowers the corner. These were found by
# measuring ffmpeg's response to tones.
LOWERED_HIGH_PASS_HZ = {24000: 135, 22050: 135, 16000: 130, 12000: 110, 11025: 105, 8000: 100}


def wanted_magnitude(rate):
    """The inverted curve round the whole unit circle."""
    nyquist = rate / 2
    hertz, levels = zip(*EQUAL_LOUDNESS)
    last = LEVEL_BEYOND_HEARING if nyquist > hertz[-1] else np.interp(nyquist, hertz, levels)
    points = [point for point in EQUAL_LOUDNESS if point[0] < nyquist] + [(nyquist, last)]

    half = np.zeros(GRID)
    begin = 0
    for (_, low), (frequency, high) in zip(points, points[1:]):
        end = int(frequency / nyquist * GRID)
        half[begin:end] = np.linspace(*(10 ** ((UNITY_LEVEL - level) / 20) for level in (low, high)), end - begin)
        begin = end
    return np.concatenate([half, half[-2:0:-1]])


def least_squares(rows, target):
    return np.linalg.lstsq(np.array(rows), target, rcond=None)[0]


def stable_denominator(correlation):
    rows = [correlation[lag - 1:lag - 1 - ORDER:-1] for lag in range(ORDER + 1, LAGS)]
    poles = np.roots([1, *least_squares(rows, -correlation[ORDER + 1:])])
    return np.poly([pole if abs(pole) <= 1 else 1 / np.conj(pole) for pole in poles]).real


def numerator(response, denominator):
    """The numerator with which the filter's impulse response comes closest to `response`."""
    all_pole = []
    for n in range(LAGS):
        all_pole.append((n == 0) - sum(a * past for a, past in zip(denominator[1:], reversed(all_pole))))
    return least_squares([[all_pole[n - k] if n >= k else 0 for k in range(ORDER + 1)] for n in range(LAGS)], response)


def minimum_phase_response(power):
    cepstrum = np.fft.ifft(np.log(power.astype(complex)))
    cepstrum[0] /= 2
    cepstrum[len(power) // 2:] = 0
    return np.fft.ifft(np.exp(np.fft.fft(cepstrum))).real[:LAGS]


def equal_loudness_filter(rate):
    magnitude = wanted_magnitude(rate)
    hamming = 0.54 + 0.46 * np.cos(np.pi * np.arange(LAGS) / (LAGS - 1))
    correlation = np.fft.ifft(magnitude ** 2).real[:LAGS] * hamming
    a = stable_denominator(correlation)
    causal_half = numerator([correlation[0] / 2, *correlation[1:]], a)
    power = 2 * (np.fft.fft(causal_half, len(magnitude)) / np.fft.fft(a, len(magnitude))).real
    return numerator(minimum_phase_response(power), a), a


def high_pass_filter(rate):
    k = np.tan(np.pi * LOWERED_HIGH_PASS_HZ.get(rate, HIGH_PASS_HZ) / rate)
    a = np.array([1 + 2 ** 0.5 * k + k * k, 2 * (k * k - 1), 1 - 2 ** 0.5 * k + k * k])
    return np.array([1, -2, 1]) / a[0], a / a[0]


def braced(values):
    texts = [f"{value:.14g}" for value in values]
    return "{" + ",\n   ".join(", ".join(texts[i:i + 4]) for i in range(0, len(texts), 4)) + "}"


def table():
    lines = ["// Written by derive_filters.py."]
    for rate in RATES:
        lines.append(f"{{{rate},")
        for b, a in equal_loudness_filter(rate), high_pass_filter(rate):
            lines.append(f" {{{braced(b)},\n  {braced(a)}}},")
        lines.append("},")
    return "\n".join(lines) + "\n"


if __name__ == "__main__":
    Path(__file__).with_name("loudness_filters.inc").write_text(table())
