#pragma once

#include "common/audio/channel_layout.h"

// Maps up to six channels onto up to six others through a matrix of gains, and keeps the result below full scale.
// Gains and levels are linear; arrays are indexed by `speaker`. There is no lock: the owner serialises all access,
// and rebuilds the matrix after changing a layout, a level or a stereo control.
class VUMO_API channel_mixer {
public:
    static constexpr int block_samples = 512;
    using per_speaker = std::array<float, speaker_count>;
    // Indexed by input position, then output position.
    using mix_matrix = std::array<per_speaker, speaker_count>;

    channel_mixer() { build_mix_matrix(false); }

    // With `normalise`, the gains into the loudest output add up to 1.
    void build_mix_matrix(bool normalise);
    // Works in place on six consecutive rows of `block_samples`, which hold the channels in frame order.
    void mix(float* block);
    // Clears the meters and restarts the gain control.
    void reset_levels();

    channel_layout in_layout;
    channel_layout out_layout;
    per_speaker in_gains{1, 1, 1, 1, 1, 1};
    per_speaker out_gains{1, 1, 1, 1, 1, 1};
    // The meters: the highest levels since `reset_levels`, 1 being full scale.
    per_speaker in_levels{};
    per_speaker out_levels{};
    // The working gain `gain` falls at an overload and recovers up to `master`.
    float master = 1;
    float gain = 1;
    float centre_level = 1;
    float surround_level = 1;
    float lfe_level = 1;
    // The factor by which the working gains may rise in 187.5 blocks; this is 50 dB.
    float release_rate = 316.22777f;
    bool compress = false;
    float compress_power = 1;
    float compress_gain = 1;
    bool auto_gain = true;
    // The working gain never recovers.
    bool gain_hold = false;
    // Lets `surround_level` act on the difference of a stereo pair, and `centre_level` on its sum.
    bool stereo_side_control = true;
    bool stereo_mid_control = true;
    mix_matrix matrix;

private:
    void update_gains(float input_peak);
    void apply_matrix(float* block) const;
    void contain_overload(float* block, float output_peak);
};
