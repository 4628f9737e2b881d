/*
 * Finds frame boundaries in blocks that may cut a frame or a header at any byte, and carries that
 * state from one send to the next. The three subclasses supply the header window and the parser,
 * while frame_sender::send does the walking: it jumps from header to header by the parsed length,
 * hands unbroken runs to send_bytes and raises client.sent_time, against which source_sync paces
 * the stream. What a block leaves unfinished stays in frame_left_ or in bridge_, and at most one
 * of the two is in use between calls.
 */
#include "session/source_client/frame_sender.h"

#include "session/source_client/ogg_sender.h"
#include "session/source_client/source_client.h"

extern "C" {
#include <a52dec/a52.h>
}

namespace {

// Microseconds with the fraction dropped: 1152 samples at 44100 Hz give 26122. A rate of 0 counts
// as no time instead of dividing by zero.
std::uint64_t duration_us(const frame_header& header) {
    return header.rate > 0 ? static_cast<std::uint64_t>(header.samples) * 1000000 / header.rate : 0;
}

class mpeg_sender final : public frame_sender {
public:
    mpeg_sender() : frame_sender(4) {}
    std::optional<frame_header> parse(const std::uint8_t* bytes) const override { return parse_mpeg_audio(bytes); }
};

class adts_sender final : public frame_sender {
public:
    adts_sender() : frame_sender(8) {}
    std::optional<frame_header> parse(const std::uint8_t* bytes) const override { return parse_adts(bytes); }
};

class ac3_sender final : public frame_sender {
public:
    // The window is 7 bytes because a52_syncinfo reads that many; it returns a length of 0 where
    // no frame begins.
    ac3_sender() : frame_sender(7) {}
    std::optional<frame_header> parse(const std::uint8_t* bytes) const override {
        int flags = 0, rate = 0, bitrate = 0;
        const int length = a52_syncinfo(const_cast<std::uint8_t*>(bytes), &flags, &rate, &bitrate);
        if (length <= 0)
            return std::nullopt;
        // An AC-3 frame holds six blocks of 256 samples, whatever its rate.
        return frame_header{length, 1536, rate};
    }
};

} // namespace

std::optional<frame_header> parse_mpeg_audio(const std::uint8_t* bytes) {
    const std::uint32_t header =
        std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 | bytes[3];
    // The eleven sync bits must all be set.
    if ((header & 0xFFE00000u) != 0xFFE00000u)
        return std::nullopt;
    const int version_bits = (header >> 19) & 3; // 0 MPEG-2.5, 2 MPEG-2, 3 MPEG-1
    const int layer_bits = (header >> 17) & 3;   // 1 layer III, 2 layer II
    const int bitrate_index = (header >> 12) & 15;
    const int rate_index = (header >> 10) & 3;
    // Bitrate index 0 means free format, whose frame length the header does not tell, so it is
    // refused along with the reserved values and layer I.
    if (version_bits == 1 || (layer_bits != 1 && layer_bits != 2) || bitrate_index == 0 || bitrate_index == 15 ||
        rate_index == 3)
        return std::nullopt;
    const bool mpeg1 = version_bits == 3;
    const bool layer2 = layer_bits == 2;
    static constexpr int mpeg1_layer2[] = {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384};
    static constexpr int mpeg1_layer3[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    static constexpr int mpeg2[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    static constexpr int rates[3][3] = {{11025, 12000, 8000}, {22050, 24000, 16000}, {44100, 48000, 32000}};
    const int kbps = mpeg1 ? (layer2 ? mpeg1_layer2 : mpeg1_layer3)[bitrate_index] : mpeg2[bitrate_index];
    const int rate = rates[version_bits == 0 ? 0 : (mpeg1 ? 2 : 1)][rate_index];
    const int samples = mpeg1 || layer2 ? 1152 : 576;
    const int padding = (header >> 9) & 1;
    // For FF FB 90 00 (MPEG-1 layer III, 128 kbps, 44100 Hz, no padding) this is 1152 * 128000 /
    // 44100 / 8 = 417 bytes; the padding bit would make it 418.
    return frame_header{samples * kbps * 1000 / rate / 8 + padding, samples, rate};
}

std::optional<frame_header> parse_adts(const std::uint8_t* bytes) {
    // The mask ignores the MPEG version bit and the checksum bit, but requires the two layer bits
    // to be 0.
    if (bytes[0] != 0xFF || (bytes[1] & 0xF6) != 0xF0)
        return std::nullopt;
    static constexpr int rates[] = {96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                    22050, 16000, 12000, 11025, 8000,  7350};
    const int rate_index = (bytes[2] >> 2) & 15;
    const int channels = (bytes[2] & 1) << 2 | bytes[3] >> 6;
    // The length has 13 bits spread over three bytes: low bits 0, then 0x2E and 0x60, give 46 * 8
    // + 3 = 371.
    const int length = (bytes[3] & 3) << 11 | bytes[4] << 3 | bytes[5] >> 5;
    // A length of 0 must be refused, since send would stay on such a frame forever.
    if (rate_index > 12 || channels == 0 || length == 0)
        return std::nullopt;
    return frame_header{length, 1024, rates[rate_index]};
}

int frame_sender::send(source_client& client, const std::uint8_t* block, std::size_t length) {
    std::size_t position = 0;
    // The block begins inside a frame that an earlier block started. Its time is added when its
    // last byte arrives, from the header kept in last_.
    if (frame_left_ != 0) {
        if (frame_left_ <= length) {
            client.sent_time += duration_us(last_);
            position = frame_left_;
            frame_left_ = 0;
        } else {
            frame_left_ -= length;
            position = length;
        }
    }
    std::vector<std::uint8_t> joined;
    const std::uint8_t* bytes = block;
    // The held bytes go in front of the new block. A waiting bridge implies frame_left_ was 0, so
    // position is still 0 and needs no shift.
    if (!bridge_.empty()) {
        joined = std::move(bridge_);
        bridge_.clear();
        joined.insert(joined.end(), block, block + length);
        bytes = joined.data();
        length = joined.size();
    }
    std::size_t run_start = 0, run_end = length; // the run is [run_start, run_end)
    bool junk = false;
    bool ok = true;
    while (ok && position + window_ <= length) {
        if (const auto header = parse(bytes + position)) {
            if (junk) {
                run_start = position;
                run_end = length;
                junk = false;
            }
            last_ = *header;
            const std::size_t frame = static_cast<std::size_t>(header->length);
            if (length - position >= frame) {
                client.sent_time += duration_us(*header);
                position += frame;
            } else {
                // With 100 bytes of a 417-byte frame here, 317 are left for the next calls; the
                // part at hand still goes out with this run.
                frame_left_ = frame - (length - position);
                position = length;
            }
        } else {
            if (!junk) {
                // The first bad byte ends the run, which is sent before the search goes on byte by
                // byte for the next header.
                if (position > run_start)
                    ok = send_bytes(client, bytes + run_start, position - run_start);
                junk = true;
            }
            ++position;
        }
    }
    // Too few bytes remain to parse a header, so they wait for the next block. The run is cut
    // before them, or they would be sent twice.
    if (position < length && length - position < window_ && length >= window_) {
        bridge_.assign(bytes + position, bytes + length);
        run_end = position;
    }
    if (ok && !junk && run_end > run_start)
        ok = send_bytes(client, bytes + run_start, run_end - run_start);
    return ok ? 0 : -4;
}

std::unique_ptr<frame_sender> create_frame_sender(int format) {
    switch (format) {
    case format_mpeg:
        return std::make_unique<mpeg_sender>();
    case format_aac:
    case format_aac_plus:
        return std::make_unique<adts_sender>();
    case format_ac3:
        return std::make_unique<ac3_sender>();
    default:
        return nullptr;
    }
}

std::unique_ptr<format_sender> create_sender(int format) {
    // Ogg pages need their own sender; for other formats a null result passes through, and
    // source_send then writes the bytes unparsed.
    if (format == format_ogg)
        return std::make_unique<ogg_sender>();
    return create_frame_sender(format);
}
