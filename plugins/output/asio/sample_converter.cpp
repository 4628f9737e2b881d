/*
 * Turns one channel of interleaved source samples into a driver's sample type. A converter is made
 * only for a type found in the table, and its constructor settles the scales and limits once. Each
 * sample is then read as a double, scaled, limited and written byte by byte in the driver's order.
 */
#include "plugins/output/asio/sample_converter.h"

#include "common/audio/int24.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <iterator>

// The width is the bytes a sample takes up, value_bits the part that carries the value: Int32LSB16
// holds a 16-bit value in 4 bytes.
struct asio_sample_type {
    static constexpr int floating = 0;

    int number;
    const char* name;
    int width;
    int value_bits;
    std::endian order;
};

namespace {

using enum std::endian;
constexpr int floating = asio_sample_type::floating;

// Converters keep a pointer to their row, which stays valid because the table lives as long as the
// program.
constexpr asio_sample_type sample_types[] = {
    {0, "Int16MSB", 2, 16, big},
    {1, "Int24MSB", 3, 24, big},
    {2, "Int32MSB", 4, 32, big},
    {3, "Float32MSB", 4, floating, big},
    {4, "Float64MSB", 8, floating, big},
    {8, "Int32MSB16", 4, 16, big},
    {9, "Int32MSB18", 4, 18, big},
    {10, "Int32MSB20", 4, 20, big},
    {11, "Int32MSB24", 4, 24, big},
    {16, "Int16LSB", 2, 16, little},
    {17, "Int24LSB", 3, 24, little},
    {18, "Int32LSB", 4, 32, little},
    {19, "Float32LSB", 4, floating, little},
    {20, "Float64LSB", 8, floating, little},
    {24, "Int32LSB16", 4, 16, little},
    {25, "Int32LSB18", 4, 18, little},
    {26, "Int32LSB20", 4, 20, little},
    {27, "Int32LSB24", 4, 24, little},
};

const asio_sample_type* find_sample_type(int number) {
    const auto found = std::ranges::find(sample_types, number, &asio_sample_type::number);
    return found == std::end(sample_types) ? nullptr : found;
}

template <class Sample>
Sample load(const std::byte* from) {
    // Copying the bytes avoids a misaligned read, as 24-bit samples can leave a frame at any
    // address.
    Sample sample;
    std::memcpy(&sample, from, sizeof sample);
    return sample;
}

} // namespace

const char* asio_sample_type_name(int type) {
    const asio_sample_type* found = find_sample_type(type);
    return found ? found->name : "unknown";
}

bool is_convertible(const audio_format& source) {
    if (source.type == audio_format::ieee_float)
        return source.bits == 32 || source.bits == 64;
    return source.bits == 8 || source.bits == 16 || source.bits == 24 || source.bits == 32;
}

std::optional<sample_converter> sample_converter::create(const audio_format& source, int driver_type) {
    const asio_sample_type* target = find_sample_type(driver_type);
    // This turns away the 18-bit and 20-bit types. Floating types pass, since their marker is 0.
    if (!target || target->value_bits % 8 != 0)
        return std::nullopt;
    return sample_converter(source, *target);
}

// Between integers the value is shifted; against a float, an integer's highest value stands for 1.
sample_converter::sample_converter(const audio_format& source, const asio_sample_type& target)
    : source_(source), target_(&target), source_scale_(std::ldexp(1, source.bits - 1)),
      target_scale_(std::ldexp(1, target.value_bits - 1)) {
    const bool from_float = source.type == audio_format::ieee_float;
    if (target.value_bits == floating) {
        target_scale_ = 1;
        // A 16-bit source is divided by 32767, so its highest value gives exactly 1; -32768 falls
        // just below -1 and is limited.
        source_scale_ -= 1;
    } else {
        lowest_ = -target_scale_;
        highest_ = target_scale_ - 1;
    }
    if (from_float) {
        source_scale_ = 1;
        // For a float target highest_ is still 1, so floats keep their value; for a 16-bit target
        // it is 32767, so 1.0 gives 32767 and -1.0 gives -32767.
        target_scale_ = highest_;
    }
}

int sample_converter::width() const {
    return target_->width;
}

void sample_converter::convert(const std::byte* from, int frames, std::byte* to) const {
    for (int frame = 0; frame < frames; ++frame) {
        const double value = read(from + frame * source_.frame_size()) * target_scale_ / source_scale_;
        // The limit matters even between integers: 2147483647 scaled to 16 bits is 32767.99998,
        // which would round to 32768. NaN passes through a clamp unchanged, so it is made silence
        // first.
        write(std::isnan(value) ? 0 : std::clamp(value, lowest_, highest_), to + frame * target_->width);
    }
}

double sample_converter::read(const std::byte* from) const {
    if (source_.type == audio_format::ieee_float)
        return source_.bits == 32 ? load<float>(from) : load<double>(from);
    switch (source_.bits) {
    case 8:
        // Unsigned samples have their middle at 128: 128 becomes 0, and 0 becomes -128.
        return load<uint8_t>(from) - 128;
    case 16:
        return load<int16_t>(from);
    case 24:
        return int32_t(load<int24_t>(from));
    default:
        return load<int32_t>(from);
    }
}

void sample_converter::write(double value, std::byte* to) const {
    const int width = target_->width;
    // A negative integer keeps its sign bits up to bit 63, so a 16-bit value in a 4-byte sample
    // comes out sign-extended: -2 is FE FF FF FF in little-endian order.
    const uint64_t bits = target_->value_bits != floating ? uint64_t(std::llrint(value))
                          : width == sizeof(float)        ? std::bit_cast<uint32_t>(float(value))
                                                          : std::bit_cast<uint64_t>(value);
    for (int i = 0; i < width; ++i)
        to[target_->order == little ? i : width - 1 - i] = std::byte(bits >> 8 * i);
}
