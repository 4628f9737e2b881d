// Encodes one TTA frame of 16-bit samples.
#pragma once

#include <cstdint>
#include <span>
#include <string>

// The samples are interleaved. The frame ends in its checksum.
std::string tta_encode_frame(std::span<const std::int16_t> samples, int channels);
