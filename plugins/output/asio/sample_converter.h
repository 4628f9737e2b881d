// Converts samples of the player's formats into those of an ASIO driver.
#pragma once

#include "contracts/audio_format.h"

#include <cstddef>
#include <optional>

// "unknown" for a number that names no sample type.
const char* asio_sample_type_name(int type);
// Unsigned 8-bit integers, signed ones of 16, 24 or 32 bits, and floats of 32 or 64 bits.
bool is_convertible(const audio_format& source);

struct asio_sample_type;

class sample_converter {
public:
    // Empty when the driver's type is not supported.
    static std::optional<sample_converter> create(const audio_format& source, int driver_type);

    // Bytes per sample of the driver.
    int width() const;
    // Takes one sample of each source frame, beginning at `from`. Integers are rounded to nearest, ties to even;
    // everything is limited to its range.
    void convert(const std::byte* from, int frames, std::byte* to) const;

private:
    sample_converter(const audio_format& source, const asio_sample_type& target);
    double read(const std::byte* from) const;
    void write(double value, std::byte* to) const;

    audio_format source_;
    const asio_sample_type* target_;
    double source_scale_;
    double target_scale_;
    double lowest_ = -1;
    double highest_ = 1;
};
