// Decodes one TTA frame.
#pragma once

#include "plugins/input/tta/tta_header.h"

#include <span>

// Fills `samples`, interleaved: integers as they are, floats as their bit patterns. Returns the size of the frame,
// with its checksum. Nothing when the bytes run out or yield a sample that cannot be; the samples are then silence.
std::optional<std::size_t> tta_decode_samples(const tta_header_info& header, std::string_view bytes,
                                              std::span<std::int32_t> samples);
