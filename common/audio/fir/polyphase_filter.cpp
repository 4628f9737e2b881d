/*
 * Makes each output sample from one row of coefficients and the input from its position onwards,
 * four products at a time. The constructor deals the prototype out into one row per phase, filled
 * up with zeros to whole vectors. run() then walks through rows and input by addition alone, with
 * no division per sample.
 */
#include "common/audio/fir/polyphase_filter.h"

#include <xmmintrin.h>

namespace {

constexpr int lanes = 4;

// Lane i of the result is the sum of all lanes of argument i.
__m128 sums_of_lanes(__m128 a, __m128 b, __m128 c, __m128 d) {
    // `ab` becomes a0+a2, b0+b2, a1+a3, b1+b3; the last line adds its upper half to its lower one,
    // and likewise for `cd`.
    const __m128 ab = _mm_unpacklo_ps(a, b) + _mm_unpackhi_ps(a, b);
    const __m128 cd = _mm_unpacklo_ps(c, d) + _mm_unpackhi_ps(c, d);
    return _mm_movelh_ps(ab, cd) + _mm_movehl_ps(cd, ab);
}

} // namespace

polyphase_filter::polyphase_filter(const std::vector<double>& prototype, int phases, int step)
    : length_(int(prototype.size())), phases_(phases), step_(step), row_length_((taps() + overrun) / lanes * lanes),
      rows_(size_t(phases) * row_length_) {
    // With 160 phases, tap 161 goes to row 1, column 1.
    for (int i = 0; i < length_; ++i)
        rows_[size_t(i % phases) * row_length_ + i / phases] = float(prototype[i]);
}

void polyphase_filter::run(const float* input, int64_t position, std::span<float> output) const {
    const float* const rows = rows_.data();
    const ptrdiff_t row_length = row_length_, table_size = phases_ * row_length;
    const ptrdiff_t whole_step = step_ / phases_, row_step = step_ % phases_ * row_length;
    // The position is rounded up to the next input sample, and the ticks up to that sample choose
    // the row.
    ptrdiff_t first = ptrdiff_t((position + phases_ - 1) / phases_);
    ptrdiff_t row = ptrdiff_t(int64_t(first) * phases_ - position) * row_length;

    auto next_products = [&] {
        __m128 sum = _mm_loadu_ps(rows + row) * _mm_loadu_ps(input + first);
        for (ptrdiff_t tap = lanes; tap < row_length; tap += lanes)
            sum += _mm_loadu_ps(rows + row + tap) * _mm_loadu_ps(input + first + tap);
        // Moving on in time lowers the row, and below 0 it borrows one input sample. With 160
        // phases and a step of 49, row 0 at input 0 is followed by row 111 at input 1, then by row
        // 62 at the same input.
        row -= row_step;
        first += whole_step + (row < 0);
        row += row < 0 ? table_size : 0;
        return sum;
    };

    size_t done = 0;
    for (; done + lanes <= output.size(); done += lanes) {
        // Each call advances the position, so the four must run in this order.
        const __m128 a = next_products(), b = next_products(), c = next_products(), d = next_products();
        _mm_storeu_ps(&output[done], sums_of_lanes(a, b, c, d));
    }
    for (; done < output.size(); ++done) {
        const __m128 products = next_products();
        output[done] = sums_of_lanes(products, products, products, products)[0];
    }
}
