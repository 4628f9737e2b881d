/*
 * Leaves the recognition of a sync frame, its length and its sample rate to liba52.
 */
#include "track/ac3_extractor.h"

#include <algorithm>
#include <cstdint>

extern "C" {
#include <a52dec/a52.h>
}

std::optional<audio_frame> ac3_extractor::frame_at(const std::uint8_t* bytes) const {
    std::uint8_t header[7];
    // a52_syncinfo takes a pointer to non-const bytes, hence the copy.
    std::copy(bytes, bytes + sizeof header, header);
    int flags = 0, sample_rate = 0, bit_rate = 0;
    int length = a52_syncinfo(header, &flags, &sample_rate, &bit_rate);
    if (length == 0)
        return std::nullopt;
    return audio_frame{length, 1536, sample_rate};
}
