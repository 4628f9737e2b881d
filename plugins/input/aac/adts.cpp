/*
 * Picks the sample rate and frame length out of an ADTS header, and the bit rate out of an ADIF
 * header.
 */
#include "plugins/input/aac/adts.h"

#include "common/core/byte_reader.h"

std::optional<adts_header> adts_header::parse(std::span<const std::uint8_t> bytes) {
    constexpr int samplerates[16] = {96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                     22050, 16000, 12000, 11025, 8000,  7350};
    // The mask ignores the MPEG version and checksum bits but wants the layer bits zero: 0xF1 and
    // 0xF9 pass, while 0xFB, an MP3 header, does not.
    if (bytes.size() < size || bytes[0] != 0xFF || (bytes[1] & 0xF6) != 0xF0)
        return std::nullopt;
    // The length has 13 bits over three bytes: 0x80, 0x2E, 0x7F give 0 | 368 | 3 = 371. Rate
    // indexes 13 to 15 yield 0 and are refused below.
    adts_header header{samplerates[bytes[2] >> 2 & 15], (bytes[3] & 3) << 11 | bytes[4] << 3 | bytes[5] >> 5};
    return header.samplerate > 0 && header.length > int(size) ? std::optional(header) : std::nullopt;
}

std::optional<int> adif_bitrate(std::span<const std::uint8_t> bytes) {
    constexpr int copyright_id_size = 9;
    byte_reader in(bytes);
    if (!in.skip_magic("ADIF"))
        return std::nullopt;
    // A flag, the id that it announces, three more flags, and the 23 bits of the rate.
    if (byte_reader(in).u8() & 0x80)
        in.skip(copyright_id_size);
    // The id is 72 bits, whole bytes, so one shift serves both cases: the top bit is the flag or
    // the id's last bit, and the mask drops it.
    return int(in.u32_be() >> 5 & 0x7FFFFF);
}
