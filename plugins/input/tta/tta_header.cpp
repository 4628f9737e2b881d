/*
 * Reads and writes the fixed header of a TTA file, and holds the little-endian and checksum
 * helpers that the frame and table code share. A header is accepted only when its signature, its
 * checksum and its format all hold. The duration, compression and bitrate are not stored but
 * worked out from the stored fields and the size of the stream.
 */
#include "plugins/input/tta/tta_header.h"

#include "common/core/byte_reader.h"
#include "shared/decoding/decoder.h"
#include "shared/decoding/stream_io.h"

#include <cmath>
#include <zlib.h>

namespace {

constexpr std::string_view signature = "TTA1";
constexpr int extensible_type = 0xFFFE;
constexpr std::size_t checksum_size = 4;

std::uint32_t checksum_of(std::string_view bytes) {
    return crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size()));
}

// Floats must have exactly 32 bits, integers 1 to 24. Zero channels or a zero rate are refused
// here, before anything divides by them.
bool is_playable(const audio_format& format) {
    bool known_samples = format.type == audio_format::ieee_float
                             ? format.bits == 32
                             : format.type == audio_format::integer_pcm && format.bits > 0 && format.bits <= 24;
    return known_samples && format.channels > 0 && format.channels <= decoder::max_channels && format.samplerate > 0 &&
           format.samplerate <= decoder::max_samplerate;
}

} // namespace

std::optional<tta_header_info> read_tta_header(stream& source) {
    source.seek(0, SEEK_SET);
    // Skipping the tag also moves the stream to the header, so this must come before the read.
    const std::int64_t stored_bytes = source.get_size() - skip_id3v2_tag(source);
    const std::string bytes = read_bytes(source, tta_header_info::size);
    byte_reader in(bytes);
    if (!in.skip_magic(signature) || !ends_in_checksum(bytes))
        return std::nullopt;

    tta_header_info header;
    format_info& format = header.format;
    format.type = in.u16_le();
    format.channels = in.u16_le();
    format.bits = in.u16_le();
    // A rate above the range of `int` turns negative and is refused by `is_playable`.
    format.samplerate = int(in.u32_le());
    header.data_length = in.u32_le();
    if (format.type == extensible_type)
        format.type = audio_format::integer_pcm;
    if (!in.ok() || !is_playable(format))
        return std::nullopt;

    format.duration = double(header.data_length) / format.samplerate;
    // A file without samples keeps a compression of 0, and so a bitrate of 0, instead of dividing
    // by zero.
    if (header.data_length > 0)
        header.compression = float(stored_bytes / (double(header.data_length) * header.byte_size() * format.channels));
    // At a compression of 0.5, 16-bit stereo at 44100 Hz gives 705.6, cut to 705 kbit/s.
    format.bitrate = std::trunc(double(header.compression) * format.channels * format.bits * format.samplerate / 1000);
    return header;
}

std::string tta_header_bytes(const tta_header_info& header) {
    const audio_format& format = header.format;
    return with_checksum(std::string(signature) + little_endian(format.type, 2) + little_endian(format.channels, 2) +
                         little_endian(format.bits, 2) + little_endian(format.samplerate) +
                         little_endian(header.data_length));
}

// Keeps the low `size` bytes: 0x0102 in two bytes is 02 01, and higher bits are dropped.
std::string little_endian(std::uint32_t number, int size) {
    return std::string{char(number), char(number >> 8), char(number >> 16), char(number >> 24)}.substr(0, size);
}

std::string with_checksum(std::string bytes) {
    return bytes += little_endian(checksum_of(bytes));
}

// The last four bytes must be the CRC-32 of all before them. Fewer than four bytes never pass.
bool ends_in_checksum(std::string_view bytes) {
    return bytes.size() >= checksum_size &&
           bytes.ends_with(little_endian(checksum_of(bytes.substr(0, bytes.size() - checksum_size))));
}
