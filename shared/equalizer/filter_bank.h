// The heart of both equalizers: band-pass filters in parallel, whose weighted outputs are added to the dry signal.
// A flat setting scales the sound by 0.875. There is no lock.
#pragma once

#include "common/core/heap_alignment.h"
#include "contracts/audio_format.h"

#include <array>
#include <span>
#include <vector>

// y[n] = alpha (x[n] - x[n-2]) + gamma y[n-1] - beta y[n-2]. Designed for 44100 Hz, and used at every rate.
struct band_coefficients {
    float beta;
    float alpha;
    float gamma;
};

class filter_bank {
public:
    static constexpr int max_channels = 6;

    explicit filter_bank(std::span<const band_coefficients> bands);

    // In decibels: the preamplifier, then one value for each band. Keeps the history.
    void set_values(std::span<const double> values);
    void clear_history();
    // Filters in place. A block of too many channels or of an unknown sample width is left alone.
    void process(void* data, int bytes, const audio_format& format);

private:
    // Neighbouring bands are computed side by side in one register.
    static constexpr size_t lane_count = 4;
    using lanes = float __attribute__((vector_size(lane_count * sizeof(float))));

    struct alignas(sse_heap_alignment) band_group {
        lanes beta, alpha, gamma, weight;
    };
    // The last two values, the newest first.
    template <class Value>
    using history = std::array<Value, 2>;
    struct alignas(sse_heap_alignment) group_history : history<lanes> {};
    struct channel_state {
        history<float> input;
        std::vector<group_history> outputs;
    };

    void follow_format(const audio_format& format);
    float filter(float sample, channel_state& channel) const;

    std::vector<band_group> groups_;
    float preamp_ = 1;
    std::array<channel_state, max_channels> channels_{};
    audio_format format_;
};
