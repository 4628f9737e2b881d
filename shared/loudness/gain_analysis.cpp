/*
 * Mixes each frame down to two sides, runs them through an equal-loudness and then a high-pass
 * filter, and counts the mean square of each 50 ms window in the track's histogram. A caller picks
 * a rate with `init`, feeds `analyze`, and ends a track with `get_title_gain`, which adds the
 * track's windows to the album's. Filter state and a partly filled window carry over from one
 * `analyze` to the next, so block sizes do not matter.
 */
#include "shared/loudness/gain_analysis.h"

#include "common/audio/denormal_guard.h"
#include "shared/loudness/loudness_histogram.h"

#include <numbers>

namespace {

// Left and right go through the filters side by side, in one vector register.
using stereo = double __attribute__((vector_size(2 * sizeof(double)), aligned(alignof(double))));

// Single precision would not do: at 192000 Hz its rounding bends the response by tenths of a dB.
template <int Order>
struct filter_design {
    double b[Order + 1];
    // Feedback. `run` does not read a[0], so a design must be scaled to make it 1.
    double a[Order + 1];
};

struct rate_filters {
    int sample_rate;
    filter_design<10> equal_loudness;
    filter_design<2> high_pass;
};

constexpr rate_filters rate_table[] = {
#include "shared/loudness/loudness_filters.inc"
};

template <int Order>
class stereo_filter {
public:
    void set_design(const filter_design<Order>& design) {
        for (int k = 0; k <= Order; ++k) {
            b_[k] = stereo{design.b[k], design.b[k]};
            a_[k] = stereo{design.a[k], design.a[k]};
        }
    }

    void clear() {
        for (stereo& delayed : state_)
            delayed = stereo{};
    }

    // Transposed direct form II.
    stereo run(stereo x) {
        const stereo y = b_[0] * x + state_[0];
#pragma GCC unroll 10
        // Upwards, because each step needs the state_[k] of the previous sample, which the next
        // step overwrites.
        for (int k = 1; k <= Order; ++k)
            state_[k - 1] = state_[k] + b_[k] * x - a_[k] * y;
        return y;
    }

private:
    stereo b_[Order + 1]{};
    stereo a_[Order + 1]{};
    stereo state_[Order + 1]{}; // the last stays 0
};

stereo downmix(const double* frame, unsigned channels) {
    enum { left, right, centre, low_frequency, back_left, back_right, surround_channels };
    if (channels == 2)
        return stereo{frame[left], frame[right]};
    if (channels == surround_channels) {
        // The centre joins both sides at about 0.707: a centre of 1 alone gives 0.707 left and
        // right.
        const stereo behind = stereo{frame[back_left], frame[back_right]} + frame[centre];
        return stereo{frame[left], frame[right]} + frame[low_frequency] + behind * (std::numbers::sqrt2 / 2);
    }
    // Mono arrives on both sides unchanged, and since `close_window` halves their sum, it is
    // measured at its own level.
    const double mean = std::accumulate(frame, frame + channels, 0.0) / channels;
    return stereo{mean, mean};
}

class replaygain_analysis final : public gain_analysis {
public:
    bool init(int sample_rate) override {
        if (!change_rate(sample_rate))
            return false;
        // `change_rate` leaves the album alone; this is what separates the two calls.
        album_.clear();
        return true;
    }

    bool change_rate(int sample_rate) override {
        constexpr int windows_per_second = 20;
        const auto filters = std::ranges::find(rate_table, sample_rate, &rate_filters::sample_rate);
        if (filters == std::end(rate_table))
            return false;
        sample_rate_ = sample_rate;
        // Rounded up to whole frames: 44100 Hz gives 2205, and 11025 Hz gives 552 for 551.25.
        window_length_ = (sample_rate + windows_per_second - 1) / windows_per_second;
        equal_loudness_filter_.set_design(filters->equal_loudness);
        high_pass_filter_.set_design(filters->high_pass);
        // Drops the windows counted since the last `get_title_gain`, so a track has to be closed
        // before its successor's rate is set.
        begin_track();
        return true;
    }

    bool analyze(const double* samples, unsigned channels, unsigned frames) override {
        if (sample_rate_ == 0 || channels == 0)
            return false;
        denormal_guard fast_silence;
        for (unsigned frame = 0; frame < frames; ++frame, samples += channels) {
            const stereo weighted = high_pass_filter_.run(equal_loudness_filter_.run(downmix(samples, channels)));
            squares_ += weighted * weighted;
            if (++gathered_ == window_length_)
                close_window();
        }
        return true;
    }

    double get_title_gain() override {
        const double gain = track_.gain();
        // Has to precede `begin_track`, which clears the histogram. A last window that is not full
        // is in neither gain.
        album_.add(track_);
        begin_track();
        return gain;
    }

    double get_album_gain() override { return album_.gain(); }
    int get_sample_rate() override { return sample_rate_; }

private:
    void begin_track() {
        track_.clear();
        equal_loudness_filter_.clear();
        high_pass_filter_.clear();
        begin_window();
    }

    void begin_window() {
        squares_ = stereo{};
        gathered_ = 0;
    }

    void close_window() {
        track_.count_window((squares_[0] + squares_[1]) / 2 / window_length_);
        begin_window();
    }

    int sample_rate_ = 0;
    stereo_filter<10> equal_loudness_filter_;
    stereo_filter<2> high_pass_filter_;
    int window_length_ = 0;
    int gathered_ = 0;
    stereo squares_{};
    loudness_histogram track_;
    loudness_histogram album_;
};

} // namespace

std::unique_ptr<gain_analysis> create_gain_analysis() {
    return std::make_unique<replaygain_analysis>();
}
