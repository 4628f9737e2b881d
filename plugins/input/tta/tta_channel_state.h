// The adaptive models of one TTA channel. Encoder and decoder run them alike, and start them afresh with every frame.
// All arithmetic wraps round, as the format demands.
#pragma once

#include "common/core/heap_alignment.h"

#include <cstdint>
#include <emmintrin.h>

// Predicts a value from the eight before it, and learns from the sign of each error.
class adaptive_filter {
public:
    explicit adaptive_filter(int byte_size) : shift_(shifts[byte_size - 1]), differences_(byte_size < 4) {}

    std::int32_t predict() {
        // Adds the steps for a positive error, and takes them away for a negative one.
        const __m128i negative = _mm_set1_epi32(-(error_ < 0)), any = _mm_set1_epi32(-(error_ != 0));
        __m128i sums = _mm_setzero_si128();
        for (int half = 0; half < 2; ++half) {
            __m128i steps = _mm_sub_epi32(_mm_xor_si128(_mm_and_si128(dx_[half], any), negative), negative);
            qm_[half] = _mm_add_epi32(qm_[half], steps);
            sums = _mm_add_epi32(sums, _mm_mul_epu32(qm_[half], dl_[half]));
            sums = _mm_add_epi32(sums, _mm_mul_epu32(_mm_srli_epi64(qm_[half], 32), _mm_srli_epi64(dl_[half], 32)));
        }
        std::uint32_t sum = _mm_cvtsi128_si32(_mm_add_epi32(sums, _mm_srli_si128(sums, 8)));
        return std::int32_t(sum + (1u << (shift_ - 1))) >> shift_;
    }

    void learn(std::int32_t value, std::int32_t error) {
        error_ = error;
        const __m128i newer = dl_[1], signs = _mm_srai_epi32(newer, 31);
        dx_[0] = shifted_in(dx_[0], dx_[1]);
        dx_[1] = _mm_sub_epi32(_mm_xor_si128(_mm_set_epi32(4, 2, 2, 1), signs), signs);
        dl_[0] = shifted_in(dl_[0], newer);
        if (differences_) {
            // The newest value, and its first, second and third difference.
            __m128i past = _mm_srli_si128(newer, 4);
            past = _mm_add_epi32(past, _mm_srli_si128(past, 4));
            past = _mm_add_epi32(past, _mm_srli_si128(past, 8));
            dl_[1] = _mm_sub_epi32(_mm_set1_epi32(value), past);
        } else {
            dl_[1] = shifted_in(newer, _mm_cvtsi32_si128(value));
        }
    }

private:
    static constexpr int shifts[] = {10, 9, 10, 12};

    // Drops the first of four values, and appends the first of `next`.
    static __m128i shifted_in(__m128i values, __m128i next) {
        return _mm_or_si128(_mm_srli_si128(values, 4), _mm_slli_si128(next, 12));
    }

    // Weights, their steps and the history, oldest first.
    __m128i qm_[2]{}, dx_[2]{}, dl_[2]{};
    std::int32_t error_ = 0;
    int shift_;
    bool differences_;
};

// The parameter of a Rice code, which follows the size of the recent values.
struct rice_parameter {
    static constexpr int max_k = 26;

    void adapt(std::uint32_t value) {
        sum += value - (sum >> 4);
        if (k > 0 && sum < 16u << k)
            --k;
        else if (k < max_k && sum > 32u << k)
            ++k;
    }

    int k = 10;
    std::uint32_t sum = 16 << 10;
};

struct alignas(sse_heap_alignment) tta_channel_state {
    explicit tta_channel_state(int byte_size)
        : filter(byte_size), weight(byte_size == 1  ? 30
                                    : byte_size < 4 ? 31
                                                    : 32) {}

    // A fixed share of the previous sample, which is taken off before the filter sees a sample.
    std::uint32_t fixed_prediction() const { return std::uint32_t(std::int64_t(last) * weight >> 5); }

    adaptive_filter filter;
    rice_parameter small, large;
    std::int32_t last = 0;
    int weight; // in 32nds
};
