/*
 * Converts samples along one of three paths: to float by scaling, to an integer at least as wide
 * by shifting, and otherwise through a dither step followed by rounding. The noise and the past
 * errors live in the object, so successive blocks of a channel continue one another until `reset`.
 */
#include "common/audio/dither.h"

#include "common/audio/sample_type.h"

#include <cmath>
#include <cstdlib>
#include <emmintrin.h>
#include <type_traits>
#include <utility>

namespace {

template <typename Sample>
constexpr bool is_float = std::is_same_v<Sample, float>;

// Half the span of an integer type, whose middle lies at -0.5.
template <typename Sample>
constexpr float full_scale = float(range_of_sample<Sample>.highest + 0.5);

// The half step makes integers symmetrical: 16-bit -32768 becomes -1 and 32767 becomes 1.
template <typename Sample>
double normalised(Sample sample) {
    if constexpr (is_float<Sample>)
        return sample;
    else
        return (int32_t(sample) + 0.5) * (1 / full_scale<Sample>);
}

template <typename Integer>
Integer quantised(float value) {
    // The limit comes first, because narrowing to `Integer` would drop the high bits of a larger
    // value.
    return Integer(_mm_cvtsd_si32(_mm_set_sd(range_of_sample<Integer>.limit(value))));
}

template <typename From, typename To, typename Conversion>
void transform_strided(const From* src, To* dst, unsigned count, unsigned stride, Conversion conversion) {
    for (size_t i = 0; i < count; ++i)
        dst[i] = conversion(src[i * stride]);
}

} // namespace

void dither::reset() {
    position_ = 0;
    previous_noise_ = 0;
    errors_ = {};
    // `rand` is sure to give only 15 bits, so two calls are joined.
    random_state_ = uint32_t(std::rand()) << 15 | uint32_t(std::rand());
}

void dither::apply(dither_type type, const void* src, int src_index, void* dst, int dst_index, unsigned count,
                   unsigned stride) {
    with_sample_type(src_index, [&]<typename From>(From) {
        with_sample_type(dst_index, [&]<typename To>(To) {
            convert(type, static_cast<const From*>(src), static_cast<To*>(dst), count, stride);
        });
    });
}

template <typename From, typename To>
void dither::convert(dither_type type, const From* src, To* dst, unsigned count, unsigned stride) {
    if constexpr (is_float<To>) {
        transform_strided(src, dst, count, stride,
                          [](From sample) { return float(range_of_sample<float>.limit(normalised(sample))); });
    } else if constexpr (!is_float<From> && sizeof(From) <= sizeof(To)) {
        // From 16 to 32 bits this is 16, so 1 becomes 65536; between equal types it is 0 and the
        // samples are copied.
        constexpr int added_bits = 8 * (sizeof(To) - sizeof(From));
        transform_strided(src, dst, count, stride, [](From sample) { return To(int32_t(sample) << added_bits); });
    } else {
        // The order must match `dither_type`, which is the index.
        static constexpr std::array steps{&dither::no_dither, &dither::rectangle_dither, &dither::triangle_dither,
                                          &dither::shaped_dither};
        // A negative type turns into a huge size_t, so this one test covers both ends; `dst` stays
        // untouched.
        if (size_t(type) >= steps.size())
            return;
        transform_strided(src, dst, count, stride, [this, step = steps[type]](From sample) {
            return quantised<To>((this->*step)(float(normalised(sample) * full_scale<To>)));
        });
    }
}

float dither::no_dither(float value) {
    return value;
}

// The noise averages one half, which moves silence to the integers' middle at -0.5: a value of 0
// rounds to 0 or -1.
float dither::rectangle_dither(float value) {
    return value - uniform_noise();
}

float dither::triangle_dither(float value) {
    return float(value + high_passed_noise());
}

float dither::shaped_dither(float value) {
    double shaping = 0;
    // `position_` marks the latest error. The mask also wraps negative indices: position 1 with
    // age 4 gives -3, which becomes 5.
    for (int age = int(SHAPED_BS.size()) - 1; age >= 0; --age)
        shaping += double(SHAPED_BS[age]) * errors_[(position_ - age) & BUF_MASK];
    const double shaped = value + shaping;
    const float result = float(shaped + high_passed_noise());

    // One sample that is not a number must not stay in the feedback for ever.
    position_ = (position_ + 1) & BUF_MASK;
    // The error is taken against the value before the noise, so it holds noise and rounding
    // together: 0.3 with noise 0.4 rounds to 1 and leaves -0.7.
    errors_[position_] = std::isfinite(result) ? float(shaped) - std::rint(result) : 0;
    return result;
}

float dither::uniform_noise() {
    random_state_ = random_state_ * 1664525 + 1013904223;
    // The top 15 bits are used, since the low bits of such a generator repeat quickly. The result
    // runs from 0 to 1 inclusive.
    return float(random_state_ >> 17) * (1.0f / 32767);
}

double dither::high_passed_noise() {
    // The difference of successive values lies within -2 to 2, has a triangular distribution and
    // is strongest at high frequencies.
    const float noise = 2 * uniform_noise() - 1;
    return double(noise) - std::exchange(previous_noise_, noise);
}
