/*
 * Transforms real blocks by splitting polynomial remainders until each pair of values belongs to
 * one frequency bin. The constructor walks through all splits once and records the twiddles in the
 * order of their use, and for each value the bin it ends in. The scrambled transforms work in
 * place and leave the bins in that order, which is enough for multiplying spectra; forward() and
 * inverse() also sort them, by way of `scratch_`. The length must be a power of two and at least
 * `tail_size`. Nothing is normalised: a transform and its inverse multiply the data by n / 2.
 */
#include "common/audio/fir/real_fft.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numbers>

// A real remainder modulo z^len - 1 splits into one modulo z^(len/2) - 1, kept in its first half, and one modulo
// z^(len/2) + 1. The latter is the same as a complex remainder modulo z^(len/4) - i, with its real parts in the third
// quarter and its imaginary parts in the fourth. Angles are counted in nths of a turn.

namespace {

using complex_lanes = real_fft::complex_lanes;
using twiddle = real_fft::twiddle;
using quarters = std::array<complex_lanes, 4>;

constexpr int lanes = 4;
// A complex remainder of this size is finished within registers.
constexpr int leaf_size = 4 * lanes;
// The last real remainder is transformed by the definition; its real parts come first, then its imaginary parts.
constexpr int tail_size = 2 * leaf_size;

complex_lanes operator+(complex_lanes a, complex_lanes b) {
    return {a.re + b.re, a.im + b.im};
}

complex_lanes operator-(complex_lanes a, complex_lanes b) {
    return {a.re - b.re, a.im - b.im};
}

complex_lanes operator*(complex_lanes a, complex_lanes b) {
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

complex_lanes times_conjugate(complex_lanes a, complex_lanes b) {
    return {a.re * b.re + a.im * b.im, a.im * b.re - a.re * b.im};
}

// Multiplying by i is only a swap and a change of sign, which saves the radix-4 steps a full
// product.
complex_lanes times_i(complex_lanes a) {
    return {-a.im, a.re};
}

// Complex values whose real and imaginary parts lie apart.
struct split_array {
    float* re;
    float* im;

    split_array operator+(int offset) const { return {re + offset, im + offset}; }
    complex_lanes load(int at) const { return {_mm_loadu_ps(re + at), _mm_loadu_ps(im + at)}; }
    void store(int at, complex_lanes value) const {
        _mm_storeu_ps(re + at, value.re);
        _mm_storeu_ps(im + at, value.im);
    }

    quarters load_quarters(int stride) const { return {load(0), load(stride), load(2 * stride), load(3 * stride)}; }
    void store_quarters(int stride, const quarters& values) const {
        for (int i = 0; i < 4; ++i)
            store(i * stride, values[i]);
    }
};

[[gnu::always_inline]] inline quarters split_in_four(const quarters& a, const twiddle& root) {
    // Evaluates a0 + a1 w + a2 w^2 + a3 w^3 at w, iw, -w and -iw, where w is `root.first`. The
    // results thus come in the order of angles in which plan() numbers the parts.
    const complex_lanes b1 = a[1] * root.first, b2 = a[2] * root.second, b3 = a[3] * root.third;
    const complex_lanes even_sum = a[0] + b2, even_difference = a[0] - b2;
    const complex_lanes odd_sum = b1 + b3, odd_difference = times_i(b1 - b3);
    return {even_sum + odd_sum, even_difference + odd_difference, even_sum - odd_sum, even_difference - odd_difference};
}

[[gnu::always_inline]] inline quarters join_four(const quarters& y, const twiddle& root) {
    // Undoes split_in_four() up to a factor of 4. The sums and differences isolate the four
    // products, and the conjugate twiddles, being of length 1, turn them back.
    const complex_lanes even_sum = y[0] + y[2], even_difference = y[0] - y[2];
    const complex_lanes odd_sum = y[1] + y[3], odd_difference = times_i(y[1] - y[3]);
    return {even_sum + odd_sum, times_conjugate(even_difference - odd_difference, root.first),
            times_conjugate(even_sum - odd_sum, root.second),
            times_conjugate(even_difference + odd_difference, root.third)};
}

[[gnu::always_inline]] inline quarters transposed(quarters q) {
    _MM_TRANSPOSE4_PS(q[0].re, q[1].re, q[2].re, q[3].re);
    _MM_TRANSPOSE4_PS(q[0].im, q[1].im, q[2].im, q[3].im);
    return q;
}

// A size that is no power of four is halved once.
int parts_of(int size) {
    // 512 has nine trailing zeros and is halved to 256, which is then quartered to 64 and 16.
    // Every path thus ends exactly at `leaf_size`.
    return std::countr_zero(unsigned(size)) % 2 ? 2 : 4;
}

void forward_complex(split_array data, int size, const twiddle*& next) {
    // Each split takes its twiddle before its parts take theirs, the order in which plan() adds
    // them.
    const twiddle& root = *next++;
    if (size == leaf_size) {
        // The first split works across whole vectors. The transposition then brings the four
        // values of each remainder into one lane, so that the second split needs no shuffling. The
        // result is not transposed back, which plan_leaf() allows for.
        data.store_quarters(lanes, split_in_four(transposed(split_in_four(data.load_quarters(lanes), root)), *next++));
        return;
    }
    const int part = size / parts_of(size);
    if (parts_of(size) == 4) {
        for (int i = 0; i < part; i += lanes)
            (data + i).store_quarters(part, split_in_four((data + i).load_quarters(part), root));
    } else {
        for (int i = 0; i < part; i += lanes) {
            // Halving needs only the first power of the root; the other two are stored but not
            // used.
            const complex_lanes low = data.load(i), high = data.load(part + i) * root.first;
            data.store(i, low + high);
            data.store(part + i, low - high);
        }
    }
    for (int offset = 0; offset < size; offset += part)
        forward_complex(data + offset, part, next);
}

// Retraces the forward transform, taking the twiddles from the end.
void inverse_complex(split_array data, int size, const twiddle*& end) {
    if (size == leaf_size) {
        // A leaf has two twiddles, and the one used last by the forward transform is undone first.
        end -= 2;
        data.store_quarters(lanes, join_four(transposed(join_four(data.load_quarters(lanes), end[1])), end[0]));
        return;
    }
    const int part = size / parts_of(size);
    // The parts go from last to first and before their own split, so that `end` meets each twiddle
    // in exactly the reverse order.
    for (int offset = size - part; offset >= 0; offset -= part)
        inverse_complex(data + offset, part, end);
    const twiddle& root = *--end;
    if (parts_of(size) == 4) {
        for (int i = 0; i < part; i += lanes)
            (data + i).store_quarters(part, join_four((data + i).load_quarters(part), root));
    } else {
        for (int i = 0; i < part; i += lanes) {
            const complex_lanes low = data.load(i), high = data.load(part + i);
            data.store(i, low + high);
            // Sum and difference already hold twice the original values, so only the rotation of
            // the upper half is left to undo.
            data.store(part + i, times_conjugate(low - high, root.first));
        }
    }
}

split_array complex_half(float* data, int length) {
    return {data + length / 2, data + length / 4 * 3};
}

// The sums are the remainder modulo z^(length/2) - 1 and the differences that modulo z^(length/2)
// + 1. A second pass restores the halves, doubled, which is why the inverse uses the same
// function.
void sum_and_difference_of_halves(float* data, int length) {
    const split_array halves{data, data + length / 2};
    for (int i = 0; i < length / 2; i += lanes) {
        const auto [low, high] = halves.load(i);
        halves.store(i, {low + high, low - high});
    }
}

void multiply(split_array data, const float* factor_re, const float* factor_im, int size) {
    for (int i = 0; i < size; i += lanes)
        data.store(i, data.load(i) * complex_lanes{_mm_loadu_ps(factor_re + i), _mm_loadu_ps(factor_im + i)});
}

} // namespace

real_fft::real_fft(int n) : n_(n), placements_(n), scratch_(n) {
    // Runs through the lengths as forward_scrambled() does, since the twiddles are found by their
    // order alone. The angle n / 4 is a quarter turn, the i of the modulus.
    for (int length = n; length > tail_size; length /= 2)
        plan(length / 4, n / 4, length / 2, length / 4 * 3);
    plan_tail();
}

// For the remainder modulo z^size - exp(i angle), which lies at the offsets `re` and `im`.
void real_fft::plan(int size, int angle, int re, int im) {
    const int parts = parts_of(size), part = size / parts;
    // The roots of a part's modulus are the old angle divided by `parts`, plus whole multiples of
    // n / `parts`.
    add_twiddle(angle / parts, 0);
    if (size == leaf_size)
        return plan_leaf(angle / parts, re, im);
    // With n = 2048 the first call has size 512 and angle 512; its two parts have size 256 and the
    // angles 256 and 1280.
    for (int i = 0; i < parts; ++i)
        plan(part, angle / parts + i * (n_ / parts), re + i * part, im + i * part);
}

// After the transposition each lane holds a remainder of four values; `angle` is that of the first lane.
void real_fft::plan_leaf(int angle, int re, int im) {
    // Neighbouring lanes differ by n / 4 in the angle of their modulus, and so by n / 16 in that
    // of its fourth root.
    add_twiddle(angle / 4, n_ / 16);
    for (int i = 0; i < leaf_size; ++i)
        place(angle / 4 + i % lanes * (n_ / 16) + i / lanes * (n_ / 4), re + i, im + i);
}

void real_fft::plan_tail() {
    constexpr int half = tail_size / 2;
    for (int entry = 0; entry < tail_size; ++entry) {
        for (int j = 0; j < tail_size; ++j) {
            const double step = 2 * std::numbers::pi * j / tail_size;
            // Rows 0 to 16 give the real parts of bins 0 to 16, rows 17 to 31 the imaginary parts
            // of bins 1 to 15. Those of bins 0 and 16 are zero for real input and need no row.
            tail_basis_.push_back(float(entry <= half ? std::cos(step * entry) : std::sin(step * (entry - half))));
        }
    }
    // For bin 0 the second place holds the real bin n / 2 instead of an imaginary part, so
    // forward() puts that bin into `data[1]`.
    for (int bin = 0; bin < half; ++bin)
        place(bin * (n_ / tail_size), bin, half + bin);
}

void real_fft::add_twiddle(int angle, int angle_per_lane) {
    auto power = [&](int exponent) {
        complex_lanes root;
        for (int lane = 0; lane < lanes; ++lane) {
            // The power is taken on the angle and in double precision, so no rounding builds up
            // from repeated products.
            const double radians = 2 * std::numbers::pi * exponent * (angle + lane * angle_per_lane) / n_;
            root.re[lane] = float(std::cos(radians));
            root.im[lane] = float(std::sin(radians));
        }
        return root;
    };
    twiddles_.push_back({power(1), power(2), power(3)});
}

// A bin of the upper half is the conjugate of its mirror image.
void real_fft::place(int bin, int re, int im) {
    const int lower = std::min(bin, n_ - bin);
    // With n = 64, bin 49 is stored as bin 15: its real part goes to index 30 and its imaginary
    // part, negated, to 31.
    placements_[re] = {2 * lower, 1};
    placements_[im] = {2 * lower + 1, bin == lower ? 1.0f : -1.0f};
}

void real_fft::forward(float* data) {
    std::copy_n(data, n_, scratch_.begin());
    forward_scrambled(scratch_.data());
    // The result holds real and imaginary parts in turn, by rising bin. The sign undoes the
    // conjugation, and inverse() applies it again on the way back.
    for (int i = 0; i < n_; ++i)
        data[placements_[i].index] = scratch_[i] * placements_[i].sign;
}

void real_fft::inverse(float* data) {
    for (int i = 0; i < n_; ++i)
        scratch_[i] = data[placements_[i].index] * placements_[i].sign;
    inverse_scrambled(scratch_.data());
    std::ranges::copy(scratch_, data);
}

void real_fft::forward_scrambled(float* data) const {
    const twiddle* next = twiddles_.data();
    // Each round finishes the upper half of the current length and leaves the lower half to the
    // next. With n = 2048, the places from 1024 on hold the odd bins, and those from 512 to 1023
    // the bins that are twice an odd number.
    for (int length = n_; length > tail_size; length /= 2) {
        sum_and_difference_of_halves(data, length);
        forward_complex(complex_half(data, length), length / 4, next);
    }
    // Each output of the tail depends on all 32 inputs, so it cannot be computed in place.
    std::array<float, tail_size> spectrum{};
    for (int j = 0; j < tail_size; ++j)
        for (int entry = 0; entry < tail_size; ++entry)
            spectrum[entry] += tail_basis_[entry * tail_size + j] * data[j];
    std::ranges::copy(spectrum, data);
}

void real_fft::inverse_scrambled(float* data) const {
    // Bins 0 and n / 2 occur once in a real spectrum, whereas the others stand for themselves and
    // their mirror images. Halving the two gives all bins the right weight, and the tail comes out
    // 16 times too large.
    data[0] /= 2;
    data[tail_size / 2] /= 2;
    std::array<float, tail_size> samples{};
    for (int entry = 0; entry < tail_size; ++entry)
        for (int j = 0; j < tail_size; ++j)
            samples[j] += tail_basis_[entry * tail_size + j] * data[entry];
    std::ranges::copy(samples, data);

    const twiddle* end = twiddles_.data() + twiddles_.size();
    // The lengths grow again from the shortest. Both halves arrive multiplied by length / 4, so
    // they match when joined, and the join doubles that factor.
    for (int length = 2 * tail_size; length <= n_; length *= 2) {
        inverse_complex(complex_half(data, length), length / 4, end);
        sum_and_difference_of_halves(data, length);
    }
}

void real_fft::multiply_scrambled(float* data, const float* factor) const {
    // Both spectra must come from forward_scrambled() of the same length, so that equal places
    // hold equal bins; the order itself does not matter.
    for (int length = n_; length > tail_size; length /= 2)
        multiply(complex_half(data, length), factor + length / 2, factor + length / 4 * 3, length / 4);

    // The first pair of the tail is no complex number, but the two real bins 0 and n / 2.
    constexpr int half = tail_size / 2;
    // Both products are taken before multiply() overwrites their places with a complex one, and
    // are put back afterwards.
    const float lowest = data[0] * factor[0], highest = data[half] * factor[half];
    multiply({data, data + half}, factor, factor + half, half);
    data[0] = lowest;
    data[half] = highest;
}
