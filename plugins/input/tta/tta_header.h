// The start of a TTA file: a header, then the size of every frame. Each of the two, and each frame, ends in a CRC-32.
#pragma once

#include "contracts/audio_format.h"

#include <cstdint>
#include <optional>
#include <string>

class stream;

struct tta_header_info {
    static constexpr int size = 22;

    int byte_size() const { return (format.bits + 7) / 8; }
    bool is_float() const { return format.type == audio_format::ieee_float; }
    // In samples per channel; a little more than a second.
    std::uint32_t frame_length() const { return std::uint32_t(256LL * format.samplerate / 245); }
    std::uint32_t frame_count() const {
        return std::uint32_t((std::uint64_t(data_length) + frame_length() - 1) / frame_length());
    }

    format_info format;
    std::uint32_t data_length = 0; // samples per channel
    float compression = 0;
};

// Reads from the start, past an ID3v2 tag, and leaves the stream behind the header. Integers of more than 24 bits are
// refused.
std::optional<tta_header_info> read_tta_header(stream& source);
std::string tta_header_bytes(const tta_header_info& header);

std::string little_endian(std::uint32_t number, int size = 4);
std::string with_checksum(std::string bytes);
bool ends_in_checksum(std::string_view bytes);
