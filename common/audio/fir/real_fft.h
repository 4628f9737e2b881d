#pragma once

#include "common/core/heap_alignment.h"
#include "common/export.h"

#include <vector>
#include <xmmintrin.h>

// The discrete Fourier transform of n real floats, in place; n is a power of two from 32 up. Bin k is the sum of
// a[j] * exp(+2 pi i j k / n), and a forward and an inverse transform together multiply the data by n / 2.
//
// The data is read as a polynomial and reduced by ever smaller factors of z^n - 1, until its values at the roots of
// unity remain. That leaves the bins in a scrambled order, which a convolution does not need to undo.
class VUMO_API real_fft {
public:
    explicit real_fft(int n);

    // The spectrum is packed as bin 0, bin n / 2, then the real and the imaginary part of each bin between.
    void forward(float* data);
    void inverse(float* data);

    void forward_scrambled(float* data) const;
    void inverse_scrambled(float* data) const;
    // Multiplies one scrambled spectrum by another.
    void multiply_scrambled(float* data, const float* factor) const;

    struct complex_lanes {
        __m128 re, im;
    };
    // The first three powers of a root of unity.
    struct alignas(sse_heap_alignment) twiddle {
        complex_lanes first, second, third;
    };

private:
    // Where an entry of the scrambled spectrum belongs in the packed one.
    struct placement {
        int index;
        float sign;
    };

    void plan(int size, int angle, int re, int im);
    void plan_leaf(int angle, int re, int im);
    void plan_tail();
    void add_twiddle(int angle, int angle_per_lane);
    void place(int bin, int re, int im);

    int n_;
    // In the order in which the forward transform uses them.
    std::vector<twiddle> twiddles_;
    std::vector<float> tail_basis_;
    std::vector<placement> placements_;
    std::vector<float> scratch_;
};
