/*
 * Builds every conversion from three helpers: `cast` changes the type alone, `wrap` rounds to an
 * integer without limiting, and `clip` limits to the target's range before rounding. Most public
 * functions just fix the types for one helper. The chunk functions and `append_as_16` instead
 * choose the integer type at run time from an index, and count in bytes.
 */
#include "common/audio/dsp.h"

#include <algorithm>
#include <cmath>
#include <emmintrin.h>
#include <type_traits>

namespace {

// Unlike lrint this is one instruction, and defined for every value: beyond the range it gives INT32_MIN.
int32_t round_to_int(double value) {
    return _mm_cvtsd_si32(_mm_set_sd(value));
}

template <typename From, typename To>
void cast(const From* src, To* dst, unsigned count) {
    std::transform(src, src + count, dst, [](From sample) { return To(sample); });
}

// A 16-bit target keeps the low 16 bits of the rounded value: 40000.0 becomes -25536.
template <typename Real, typename Integer>
void wrap(const Real* src, Integer* dst, unsigned count) {
    std::transform(src, src + count, dst, [](Real sample) { return Integer(round_to_int(sample)); });
}

// Overload resolution prefers this to the template for double to int32_t. Going through 64 bits
// makes 3000000000.0 wrap to -1294967296, where `round_to_int` would give INT32_MIN.
void wrap(const double* src, int32_t* dst, unsigned count) {
    std::transform(src, src + count, dst, [](double sample) { return int32_t(std::llrint(sample)); });
}

template <typename Real, typename Sample>
void clip(const Real* src, Sample* dst, unsigned count) {
    // The limits are applied in double because float cannot hold 2147483647: it would become
    // 2147483648, which converts to INT32_MIN.
    constexpr sample_range range = range_of_sample<Sample>;
    // The sample has to be the first operand of the maximum, since the instruction answers its
    // second when either is NaN. Swapped, a NaN would pass on to the minimum and come out as the
    // highest value.
    std::transform(src, src + count, dst, [&](Real sample) {
        // Free of branches; the maximum of a NaN and the limit is the limit.
        __m128d limited =
            _mm_min_sd(_mm_max_sd(_mm_set_sd(sample), _mm_set_sd(range.lowest)), _mm_set_sd(range.highest));
        if constexpr (std::is_same_v<Sample, float>)
            return float(_mm_cvtsd_f64(limited));
        else
            return Sample(_mm_cvtsd_si32(limited));
    });
}

// The same for the commonest case, eight samples at a time.
void clip(const float* src, int16_t* dst, unsigned count) {
    const auto four_from = [](const float* first) {
        const __m128 raised = _mm_max_ps(_mm_loadu_ps(first), _mm_set1_ps(range_of_sample<int16_t>.lowest));
        // The pack instruction saturates too, but the upper limit is still needed here: a float
        // beyond int32_t converts to INT32_MIN, so a loud positive sample would end as -32768.
        return _mm_cvtps_epi32(_mm_min_ps(raised, _mm_set1_ps(range_of_sample<int16_t>.highest)));
    };
    for (; count >= 8; count -= 8, src += 8, dst += 8)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_packs_epi32(four_from(src), four_from(src + 4)));
    // Handles the remaining 0 to 7 samples. The explicit template arguments matter: a plain call
    // would choose this same overload again and never end.
    clip<float, int16_t>(src, dst, count);
}

// Negative sizes are raised to 0 before the division, which is unsigned and would turn them into
// huge counts. An incomplete sample at the end is dropped: 7 bytes of 16-bit audio are 3 samples.
unsigned samples_in(int bytes, size_t size) {
    return unsigned(std::max(bytes, 0) / size);
}

template <typename Real>
int read_chunk(int index, const void* src, Real* dst, int bytes) {
    with_sample_type(index, [&]<typename Sample>(Sample) {
        cast(static_cast<const Sample*>(src), dst, samples_in(bytes, sizeof(Sample)));
    });
    return sample_size(index) ? sample_size(index) : bytes;
}

// Bytes left over after the last whole sample are not written. From float to 16 bits, `clip`
// resolves to the version that takes eight at a time.
template <typename Real>
void write_chunk(int index, const Real* src, void* dst, int bytes) {
    with_sample_type(index, [&]<typename Sample>(Sample) {
        clip(src, static_cast<Sample*>(dst), samples_in(bytes, sizeof(Sample)));
    });
}

} // namespace

int dsp::read_audio_chunk(int index, const void* src, float* dst, int bytes) {
    return read_chunk(index, src, dst, bytes);
}

int dsp::read_audio_chunk_64(int index, const void* src, double* dst, int bytes) {
    return read_chunk(index, src, dst, bytes);
}

void dsp::write_audio_chunk(int index, const float* src, void* dst, int bytes) {
    write_chunk(index, src, dst, bytes);
}

void dsp::write_audio_chunk_64(int index, const double* src, void* dst, int bytes) {
    write_chunk(index, src, dst, bytes);
}

void dsp::append_as_16(int index, const void* src, int bytes, std::vector<int16_t>& dst) {
    with_sample_type(index, [&]<typename Sample>(Sample) {
        // For float input this is 32767, and for 16-bit input 1.
        constexpr double factor = range_of_sample<int16_t>.highest / range_of_sample<Sample>.highest;
        // Working in pieces keeps the buffer on the stack at 4096 bytes; 2500 samples go as 1024,
        // 1024 and 452.
        constexpr unsigned step = 1024;
        const unsigned count = samples_in(bytes, sizeof(Sample));
        const size_t start = dst.size();
        // This may move the storage of `dst`, so `src` must not point into it.
        dst.resize(start + count);
        for (unsigned done = 0; done < count; done += step) {
            float floats[step];
            const unsigned part = std::min(step, count - done);
            cast(static_cast<const Sample*>(src) + done, floats, part);
            scale32(floats, factor, part);
            clip(floats, &dst[start + done], part);
        }
    });
}

// The product is formed in double and rounded to float once. Nothing is limited, so results may
// exceed full scale.
void dsp::scale32(float* buf, double factor, unsigned count) {
    std::transform(buf, buf + count, buf, [=](float sample) { return float(sample * factor); });
}

void dsp::scale64(double* buf, double factor, unsigned count) {
    std::transform(buf, buf + count, buf, [=](double sample) { return sample * factor; });
}

void dsp::convert_32f_to_64f(const float* src, double* dst, unsigned count) {
    cast(src, dst, count);
}

// Values are rounded to float precision but not limited.
void dsp::convert_64f_to_32f(const double* src, float* dst, unsigned count) {
    cast(src, dst, count);
}

void dsp::convert_16_to_32f(const int16_t* src, float* dst, unsigned count) {
    cast(src, dst, count);
}

// Exact, since the significand of a float has 24 bits.
void dsp::convert_24_to_32f(const int24_t* src, float* dst, unsigned count) {
    cast(src, dst, count);
}

// Magnitudes above 2^24 may be rounded: 16777217 becomes 16777216.
void dsp::convert_32_to_32f(const int32_t* src, float* dst, unsigned count) {
    cast(src, dst, count);
}

void dsp::convert_16_to_64f(const int16_t* src, double* dst, unsigned count) {
    cast(src, dst, count);
}

void dsp::convert_24_to_64f(const int24_t* src, double* dst, unsigned count) {
    cast(src, dst, count);
}

// Exact, as a double holds every 32-bit integer.
void dsp::convert_32_to_64f(const int32_t* src, double* dst, unsigned count) {
    cast(src, dst, count);
}

void dsp::convert_32_to_16(const float* src, int16_t* dst, unsigned count) {
    wrap(src, dst, count);
}

void dsp::convert_32_to_24(const float* src, int24_t* dst, unsigned count) {
    wrap(src, dst, count);
}

void dsp::convert_32_to_32(const float* src, int32_t* dst, unsigned count) {
    wrap(src, dst, count);
}

void dsp::convert_64_to_16(const double* src, int16_t* dst, unsigned count) {
    wrap(src, dst, count);
}

void dsp::convert_64_to_24(const double* src, int24_t* dst, unsigned count) {
    wrap(src, dst, count);
}

// Uses the overload that rounds through 64 bits.
void dsp::convert_64_to_32(const double* src, int32_t* dst, unsigned count) {
    wrap(src, dst, count);
}

// The one conversion here with a vector path; the other clipping functions limit one sample at a
// time.
void dsp::convert_32_to_16_clip(const float* src, int16_t* dst, unsigned count) {
    clip(src, dst, count);
}

void dsp::convert_32_to_24_clip(const float* src, int24_t* dst, unsigned count) {
    clip(src, dst, count);
}

// A sample of 1e10 becomes 2147483647.
void dsp::convert_32_to_32_clip(const float* src, int32_t* dst, unsigned count) {
    clip(src, dst, count);
}

void dsp::convert_32_to_32f_clip(const float* src, float* dst, unsigned count) {
    clip(src, dst, count);
}

void dsp::convert_64_to_16_clip(const double* src, int16_t* dst, unsigned count) {
    clip(src, dst, count);
}

void dsp::convert_64_to_24_clip(const double* src, int24_t* dst, unsigned count) {
    clip(src, dst, count);
}

void dsp::convert_64_to_32_clip(const double* src, int32_t* dst, unsigned count) {
    clip(src, dst, count);
}

// The limit is applied in double, before narrowing: 1.5 becomes 1.
void dsp::convert_64_to_32f_clip(const double* src, float* dst, unsigned count) {
    clip(src, dst, count);
}
