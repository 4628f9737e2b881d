/*
 * Recognises Layer II and III frames and builds the frame that goes before each extracted range.
 * While the index is built, the frame lengths are compared to tell a variable stream from a
 * constant one. extract then calls write_range_header, which takes the header of the range's first
 * frame as the model for xing_frame.
 */
#include "track/mpeg_extractor.h"

#include "common/tags/mpeg_frame.h"
#include "common/tags/mpeg_header.h"
#include "contracts/stream.h"

#include <algorithm>
#include <string>

namespace {

std::uint32_t big_endian(const std::uint8_t* bytes) {
    return std::uint32_t(bytes[0]) << 24 | bytes[1] << 16 | bytes[2] << 8 | bytes[3];
}

void put_big_endian(std::string& buffer, std::size_t at, std::uint32_t value) {
    for (int byte = 0; byte < 4; ++byte)
        buffer[at + std::size_t(byte)] = char(value >> (24 - 8 * byte));
}

std::optional<mpeg_frame> layer_2_or_3(std::uint32_t header) {
    auto frame = parse_mpeg_frame(header);
    return frame && frame->layer != 1 ? frame : std::nullopt;
}

// The bytes between the header and the tag: the side information of Layer III.
std::size_t side_information(const mpeg_frame& frame) {
    bool mono = frame.mode == mpeg_mode::mono;
    if (frame.version == mpeg_version::v1)
        return mono ? 17 : 32;
    return mono ? 9 : 17;
}

} // namespace

std::optional<audio_frame> mpeg_extractor::frame_at(const std::uint8_t* bytes) const {
    auto frame = layer_2_or_3(big_endian(bytes));
    if (!frame)
        return std::nullopt;
    return audio_frame{frame->length, frame->samples, frame->samplerate};
}

std::int64_t mpeg_extractor::first_frame_offset() {
    mpeg_header header;
    header.set_stream(source());
    return header.get_data_offset();
}

// Padding alone is enough: 128 kbit/s at 44.1 kHz mixes frames of 417 and 418 bytes, which counts
// as variable.
void mpeg_extractor::on_frame_indexed(const audio_frame& frame) {
    if (!first_length_)
        first_length_ = frame.length;
    else if (frame.length != *first_length_)
        variable_ = true;
}

bool mpeg_extractor::write_range_header(std::FILE* output, std::size_t first, std::size_t last) {
    std::uint8_t model[4];
    if (source()->peek(model, sizeof model) != sizeof model)
        return false;
    // Entry `first` is the end of the frame before the range, so entries 10 to 12 give three ends
    // for two audio frames.
    std::string frame =
        xing_frame(big_endian(model), variable_, std::span(frame_ends()).subspan(first, last - first + 1));
    return !frame.empty() && std::fwrite(frame.data(), 1, frame.size(), output) == frame.size();
}

std::string xing_frame(std::uint32_t model, bool variable, std::span<const std::int64_t> frame_ends) {
    auto original = layer_2_or_3(model);
    if (!original)
        return {};
    // Sync, version, sample rate and the last byte stay; Layer III without a checksum, neither padded nor private.
    const bool mpeg1 = original->version == mpeg_version::v1;
    // Both bit rate indexes mean 64 kbit/s in Layer III, which gives 208 bytes for MPEG-1 at 44.1
    // kHz, room enough for the tag.
    std::uint32_t header = (model & 0xFFF80CFF) | 1u << 17 | 1u << 16 | (mpeg1 ? 5u : 8u) << 12;
    auto frame = layer_2_or_3(header);
    if (!variable && frame->length < original->length) {
        header = model;
        frame = original;
    }

    const std::int64_t start = frame_ends.front(), span = frame_ends.back() - start;
    // There is one end more than there are audio frames, so the count includes the frame built
    // here, as `bytes` does.
    const auto frames = std::uint32_t(frame_ends.size());
    const std::int64_t bytes = span + frame->length;

    std::string buffer(std::size_t(frame->length), '\0');
    const std::size_t at = 4 + side_information(*frame);
    // The tag takes 4 bytes each for its name, flags, frames and bytes, and 100 for the table.
    if (at + 116 > buffer.size())
        return {};
    put_big_endian(buffer, 0, header);
    buffer.replace(at, 4, variable ? "Xing" : "Info");
    put_big_endian(buffer, at + 4, 7); // frames, bytes and the table
    put_big_endian(buffer, at + 8, frames);
    put_big_endian(buffer, at + 12, bytes > 0xFFFFFFFF ? 0xFFFFFFFF : std::uint32_t(bytes));
    for (std::size_t percent = 0; percent < 100; ++percent) {
        // Ends of 1000, 1400, 1800, 2200 and 2600 put 50 percent at index 2, offset 800 of 1600,
        // which is stored as 127.
        std::int64_t offset = frame_ends[percent * frames / 100] - start;
        buffer[at + 16 + percent] = char(span > 0 ? std::min<std::int64_t>(offset * 255 / span, 255) : 0);
    }
    return buffer;
}
