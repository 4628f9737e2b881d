// The headers of raw AAC: ADTS puts one before every frame, ADIF one before the whole stream.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

struct adts_header {
    static constexpr std::size_t size = 7;
    static constexpr int frames_per_block = 1024;

    // Nothing unless the bytes begin with a plausible header.
    static std::optional<adts_header> parse(std::span<const std::uint8_t> bytes);

    int samplerate;
    int length; // in bytes, with the header
};

// In bit/s. Nothing unless the bytes begin with an ADIF header.
std::optional<int> adif_bitrate(std::span<const std::uint8_t> bytes);
