#include "common/tags/mpeg_frame.h"

#include "common/core/byte_reader.h"

namespace {

// By layer and bitrate index; 0 for the free format and the forbidden index.
constexpr short mpeg1_bitrates[3][16] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
};
constexpr short low_rate_bitrates[3][16] = {
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
};
// By version and sample-rate index.
constexpr int samplerates[3][4] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};

} // namespace

std::optional<mpeg_frame> parse_mpeg_frame(std::uint32_t header) {
    const auto bits = [header](int lowest, int count) {
        return static_cast<int>(header >> lowest) & ((1 << count) - 1);
    };
    constexpr int sync = 0x7ff;
    if (bits(21, 11) != sync || bits(17, 2) == 0)
        return std::nullopt;

    mpeg_frame frame;
    frame.version = !bits(20, 1) ? mpeg_version::v2_5 : bits(19, 1) ? mpeg_version::v1 : mpeg_version::v2;
    const bool low_rate = frame.version != mpeg_version::v1;
    frame.layer = 4 - bits(17, 2);
    frame.bitrate = (low_rate ? low_rate_bitrates : mpeg1_bitrates)[frame.layer - 1][bits(12, 4)];
    frame.samplerate = samplerates[static_cast<int>(frame.version)][bits(10, 2)];
    if (frame.bitrate == 0 || frame.samplerate == 0)
        return std::nullopt;

    frame.samples = frame.layer == 1 ? 384 : frame.layer == 3 && low_rate ? 576 : 1152;
    const int slot_bytes = frame.layer == 1 ? 4 : 1;
    const int slots = frame.samples / 8 / slot_bytes * frame.bitrate * 1000 / frame.samplerate;
    frame.length = (slots + bits(9, 1)) * slot_bytes;
    frame.protection_bit = bits(16, 1);
    frame.mode = static_cast<mpeg_mode>(bits(6, 2));
    frame.copyright = bits(3, 1);
    frame.original = bits(2, 1);
    frame.emphasis = bits(0, 2);
    return frame;
}

std::optional<mpeg_frame> parse_mpeg_frame(std::string_view bytes) {
    byte_reader in(bytes);
    const std::uint32_t header = in.u32_be();
    return in.ok() ? parse_mpeg_frame(header) : std::nullopt;
}
