// Delays each speaker by its own number of samples, to bring speakers at different distances into time. Only the
// differences matter: the smallest delay counts as none. There is no lock.
#pragma once

#include "common/audio/channel_layout.h"

#include <vector>

class delay_lines {
public:
    static constexpr int line_length = 48000;
    static constexpr int longest_delay = 47744;

    // In samples of any sign, indexed by `speaker`. A delay that grows inserts silence; one that shrinks drops samples.
    void set_delays(const std::array<int, speaker_count>& samples);
    void set_enabled(bool enabled);
    // Silences the samples that are waiting.
    void clear();
    // Delays the finished frames of an `overlapped_blocks` block in place.
    void process(float* block, const channel_layout& layout);

private:
    struct line {
        float& at(int distance) { return samples[(read_position + distance) % line_length]; }

        std::vector<float> samples; // empty until the lines are first enabled
        int read_position = 0;
        int delay = 0;
    };

    std::array<line, speaker_count> lines_;
    bool enabled_ = false;
};
