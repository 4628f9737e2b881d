// How many windows of audio had each loudness, in steps of 0.01 dB.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numeric>

class loudness_histogram {
public:
    // `mean_square` is on the scale where full level is 1.
    void count_window(double mean_square) {
        constexpr double to_16_bit_scale = 32768.0 * 32768.0;
        const double step = steps_per_db * 10 * std::log10(mean_square * to_16_bit_scale + 1e-37);
        ++bins_[step > 0 ? static_cast<int>(std::min<double>(step, bin_count - 1)) : 0];
    }

    void add(const loudness_histogram& other) {
        std::ranges::transform(bins_, other.bins_, bins_.begin(), std::plus());
    }

    void clear() { bins_.fill(0); }

    // The loudness that counts is the one that 95 % of the windows stay under.
    double gain() const {
        const auto windows = std::accumulate(bins_.begin(), bins_.end(), std::uint64_t{0});
        if (windows == 0)
            return 0;
        auto louder = static_cast<std::int64_t>(std::ceil(windows * (1 - 0.95)));
        int bin = bin_count - 1;
        while ((louder -= bins_[bin]) > 0)
            --bin;
        return double{reference_db} - bin * double{1.0f / steps_per_db};
    }

private:
    static constexpr int steps_per_db = 100;
    static constexpr int bin_count = 120 * steps_per_db;
    static constexpr float reference_db = 64.82f;

    std::array<std::uint32_t, bin_count> bins_{};
};
