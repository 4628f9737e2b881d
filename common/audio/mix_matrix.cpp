/*
 * Works out how loudly each input speaker goes into each output speaker, as a matrix indexed by
 * input, then output. The layouts choose one of three ways: pass the front pair, encode into a
 * pair, or keep shared positions and redistribute the others. Later steps overwrite entries of
 * earlier ones, so their order decides the result. The LFE channel is routed last in all three,
 * and normalising, if wanted, scales the finished matrix.
 */
#include "common/audio/channel_mixer.h"

#include <algorithm>
#include <functional>
#include <numbers>
#include <utility>

namespace {

// A lone surround uses the slot of the left one: a route from S is a route from SL.
constexpr int L = speaker_left, C = speaker_centre, R = speaker_right, SL = speaker_surround_left,
              SR = speaker_surround_right, S = speaker_surround_left, LFE = speaker_lfe;
constexpr double half_power = std::numbers::sqrt2 / 2;

// The coefficients that matrix decoders expect.
constexpr double encoded_half_power = 0.7071;
constexpr double encoded_near_side = 0.866;
constexpr double encoded_far_side = 0.5;

// A count of 1 is taken below for a centre alone, and 2 for left and right.
int fronts(const channel_layout& layout) {
    return layout.has(L) + layout.has(C) + layout.has(R);
}

int rears(const channel_layout& layout) {
    return layout.has(SL) + layout.has(SR);
}

class matrix_builder {
public:
    explicit matrix_builder(const channel_mixer& mixer)
        : mixer_(mixer), in_(mixer.in_layout), out_(mixer.out_layout), centre_(mixer.centre_level),
          surround_(mixer.surround_level) {}

    channel_mixer::mix_matrix build() {
        // Encodings are compared as bits; with one in common the pair goes through at level 1, and
        // the centre and surround levels do not apply.
        if (in_.encoding & out_.encoding) {
            pass_front_pair();
        } else if (out_.encoding != encoding_none) {
            encode_into_pair();
        } else {
            pass_shared_positions();
            if (fronts(out_) == 1)
                fold_into_centre();
            else
                spread_missing_positions();
            apply_stereo_controls();
        }
        route_lfe();
        return matrix_;
    }

private:
    // Assigns rather than adds, so the last route between two speakers wins.
    void route(int from, int to, double level) { matrix_[from][to] = float(level); }

    void route_to_pair(int from, double left, double right) {
        route(from, L, left);
        route(from, R, right);
    }

    void route_from_pair(int to, double left, double right) {
        route(L, to, left);
        route(R, to, right);
    }

    void pass_front_pair() {
        route(L, L, 1);
        route(R, R, 1);
    }

    void encode_into_pair() {
        if (fronts(in_) >= 2)
            pass_front_pair();
        if (fronts(in_) != 2)
            route_to_pair(C, centre_ * encoded_half_power, centre_ * encoded_half_power);
        // Opposite signs put a surround into the difference of the pair, where a centre, equal on
        // both sides, cancels.
        if (rears(in_) == 1) {
            route_to_pair(S, -surround_ * encoded_half_power, surround_ * encoded_half_power);
        } else if (rears(in_) == 2 && out_.encoding == encoding_stereo_surround) {
            route_to_pair(SL, -surround_ * encoded_near_side, surround_ * encoded_far_side);
            route_to_pair(SR, -surround_ * encoded_far_side, surround_ * encoded_near_side);
        } else if (rears(in_) == 2) {
            route_to_pair(SL, -surround_, surround_);
            route_to_pair(SR, -surround_, surround_);
        }
    }

    void pass_shared_positions() {
        for (auto [position, level] : {std::pair{L, 1.0}, {R, 1.0}, {C, centre_}, {SL, surround_}, {SR, surround_}})
            if (in_.has(position) && out_.has(position))
                route(position, position, level);
    }

    void fold_into_centre() {
        if (fronts(in_) != 1)
            route_from_pair(C, half_power, half_power);
        // Replaces the level from `pass_shared_positions`: a `centre_` of 0.7071 enters at 1,
        // beside left and right at 0.7071.
        if (fronts(in_) == 3)
            route(C, C, centre_ * std::numbers::sqrt2);
        route(SL, C, surround_ * half_power);
        if (rears(in_) != 1)
            route(SR, C, surround_ * half_power);
    }

    void spread_missing_positions() {
        // 0.7071 on both sides keeps the power of the lone centre, as 0.5 + 0.5 = 1.
        if (fronts(out_) == 2 && fronts(in_) == 1)
            route_to_pair(C, half_power, half_power);
        if (fronts(out_) == 2 && fronts(in_) == 3)
            route_to_pair(C, centre_, centre_);

        const double shared = surround_ * half_power;
        if (rears(in_) == 1 && rears(out_) == 0) {
            route_to_pair(S, shared, shared);
        } else if (rears(in_) == 1 && rears(out_) == 2) {
            // S being SL, this replaces the full `surround_` that `pass_shared_positions` gave it.
            route(S, SL, shared);
            route(S, SR, shared);
        } else if (rears(in_) == 2 && rears(out_) == 0) {
            route(SL, L, surround_);
            route(SR, R, surround_);
        } else if (rears(in_) == 2 && rears(out_) == 1) {
            route(SL, S, shared);
            route(SR, S, shared);
        }
    }

    // The sum of left and right stands in for a missing centre, and their difference for missing surrounds.
    void apply_stereo_controls() {
        const bool side = mixer_.stereo_side_control && rears(in_) == 0;
        const bool mid = mixer_.stereo_mid_control && fronts(in_) == 2;
        if (fronts(in_) == 1 || !(side || mid))
            return;
        if (mid && fronts(out_) != 2)
            route_from_pair(C, centre_ * half_power, centre_ * half_power);
        if (side && fronts(in_) == 2)
            derive_surrounds();

        // The sum of left and right is scaled by `mid_level` and the difference by `side_level`.
        // With 1 and 0.5, `same` is 0.75 and `opposite` 0.25: inputs 1 and 1 stay 1, while 1 and
        // -1 become 0.5 and -0.5.
        const double mid_level = mid ? centre_ : 1;
        const double side_level = side ? surround_ : 1;
        const double same = (mid_level + side_level) / 2;
        const double opposite = (mid_level - side_level) / 2;
        route_to_pair(L, same, opposite);
        route_to_pair(R, opposite, same);
    }

    void derive_surrounds() {
        if (rears(out_) == 1) {
            route_from_pair(S, surround_, -surround_);
        } else if (rears(out_) == 2) {
            route_from_pair(SL, surround_ / 2, -surround_ / 2);
            route_from_pair(SR, -surround_ / 2, surround_ / 2);
        }
    }

    void route_lfe() {
        if (!in_.has(LFE))
            return;
        if (out_.has(LFE))
            route(LFE, LFE, mixer_.lfe_level);
        else if (fronts(out_) > 1)
            route_to_pair(LFE, mixer_.lfe_level, mixer_.lfe_level);
        else
            route(LFE, C, mixer_.lfe_level);
    }

    const channel_mixer& mixer_;
    const channel_layout& in_;
    const channel_layout& out_;
    double centre_;
    double surround_;
    channel_mixer::mix_matrix matrix_{};
};

void normalise_columns(channel_mixer::mix_matrix& matrix) {
    channel_mixer::per_speaker sums{};
    for (const auto& row : matrix)
        std::ranges::transform(sums, row, sums.begin(), std::plus());
    // One factor for all entries keeps the balance and brings the largest column sum to 1, up or
    // down: entries of 1, 0.7071 and 0.7071 into one speaker add up to 2.414, so the whole matrix
    // is multiplied by 0.414.
    const float largest = std::ranges::max(sums);
    // A matrix of zeros stays as it is, instead of dividing by zero.
    if (largest <= 0)
        return;
    for (auto& row : matrix)
        for (float& level : row)
            level *= 1 / largest;
}

} // namespace

void channel_mixer::build_mix_matrix(bool normalise) {
    matrix = matrix_builder(*this).build();
    if (normalise)
        normalise_columns(matrix);
}
