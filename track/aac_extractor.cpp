/*
 * Recognises AAC frames by their ADTS header and finds where they begin, so that the base class
 * can index and copy them.
 */
#include "track/aac_extractor.h"

#include "contracts/stream.h"

#include <array>

namespace {

constexpr std::array<int, 13> sample_rates = {96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                              22050, 16000, 12000, 11025, 8000,  7350};

// The size of an ID3v2 tag that starts at the stream's position, footer included; 0 when there is none.
std::int64_t id3v2_size(stream& source) {
    std::uint8_t head[10];
    if (source.peek(head, sizeof head) != sizeof head || head[0] != 'I' || head[1] != 'D' || head[2] != '3' ||
        (head[5] & 0x0F) != 0 || head[6] >= 0x80 || head[7] >= 0x80 || head[8] >= 0x80 || head[9] >= 0x80)
        return 0;
    // Each size byte carries seven bits, so 0, 0, 2, 1 means 257, and 267 with the ten header
    // bytes; a footer makes it 277.
    std::int64_t size = (head[6] << 21 | head[7] << 14 | head[8] << 7 | head[9]) + 10;
    return head[5] & 0x10 ? size + 10 : size;
}

} // namespace

std::optional<audio_frame> aac_extractor::frame_at(const std::uint8_t* b) const {
    if (b[0] != 0xFF || (b[1] & 0xF6) != 0xF0)
        return std::nullopt;
    const unsigned rate_index = (b[2] >> 2) & 15;
    const int channels = (b[2] & 1) << 2 | b[3] >> 6;
    const int length = (b[3] & 3) << 11 | b[4] << 3 | b[5] >> 5;
    // A length of 0 must be refused, or the walker would stay on the same byte forever.
    if (rate_index >= sample_rates.size() || channels == 0 || length == 0)
        return std::nullopt;
    return audio_frame{length, 1024, sample_rates[rate_index]};
}

std::int64_t aac_extractor::first_frame_offset() {
    source()->seek(0, SEEK_SET);
    return id3v2_size(*source());
}
