#include "plugins/input/aac/raw_aac_reader.h"

#include "common/core/byte_reader.h"
#include "plugins/input/aac/adts.h"
#include "shared/decoding/stream_io.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The largest frame of six channels.
constexpr std::size_t buffer_size = 4608;
constexpr int max_failures_in_a_row = 200;
// Each block overlaps the one before it, and the high-band replication remembers a few more.
constexpr std::int64_t lead_in_blocks = 4;

bool starts_with_tag(std::span<const unsigned char> bytes) {
    std::string_view text = text_of(std::as_bytes(bytes));
    return text.starts_with("TAG") || text.starts_with("LYRICSBEGIN") || text.starts_with("APETAGEX");
}

} // namespace

bool raw_aac_reader::open(const decoder_request& request) {
    source_ = &request.source;
    data_offset_ = skip_id3v2_tag(*source_);
    if (source_->can_seek()) {
        measure();
        source_->seek(data_offset_, SEEK_SET);
    }
    // Only a decoded frame tells the real rate and channels.
    holds_frame_ = begin() && decode_frame();
    first_frame_ = faad_.frame();
    faad_.describe(format);
    return holds_frame_;
}

bool raw_aac_reader::decode(pcm_queue& out) {
    if (!std::exchange(holds_frame_, false) && !decode_frame())
        return false;
    faad_.describe(format);
    out.append(faad_.samples());
    return true;
}

std::optional<std::int64_t> raw_aac_reader::seek(std::int64_t frame) {
    const std::int64_t block_frames = first_frame_.samples / first_frame_.channels;
    scan_result place = scan_adts_frames(frame / block_frames - lead_in_blocks);
    // ADIF has no frame headers to walk, and is decoded from its start.
    if (!restart_at(place.offset) && !restart_at((place = scan_adts_frames(0)).offset))
        return std::nullopt;
    return place.blocks * block_frames;
}

bool raw_aac_reader::resync_adts(std::int64_t max_junk_bytes) {
    for (std::int64_t junk = 0; junk < max_junk_bytes; ++junk, ++consumed_) {
        std::span<unsigned char> bytes = refill_buffer();
        if (bytes.empty())
            break;
        // Eleven set bits occur by chance, but hardly twice at the right distance.
        auto header = adts_header::parse(bytes);
        std::size_t next = header ? header->length : 0;
        if (header && (next + adts_header::size > bytes.size() || adts_header::parse(bytes.subspan(next))))
            return true;
    }
    return false;
}

bool raw_aac_reader::start_decoder() {
    std::span<unsigned char> bytes = refill_buffer();
    auto header_size = bytes.size() > adts_header::size ? faad_.init(bytes) : std::nullopt;
    consumed_ += std::min(header_size.value_or(0), bytes.size());
    return header_size.has_value();
}

// Goes on to the next frame that has samples.
bool raw_aac_reader::decode_frame() {
    for (;;) {
        std::span<unsigned char> bytes = refill_buffer();
        if (bytes.empty() || starts_with_tag(bytes))
            return false;
        bool intact = faad_.decode(bytes) && faad_.frame().bytesconsumed > 0;
        consumed_ += intact ? std::min<std::size_t>(faad_.frame().bytesconsumed, bytes.size()) : 1;
        if (intact && !faad_.samples().empty())
            return true;
        if (!intact && !recover())
            return false;
    }
}

// Returns the bytes that are not yet consumed: a whole buffer's worth, except at the end.
std::span<unsigned char> raw_aac_reader::refill_buffer() {
    if (buffer_.size() - consumed_ < buffer_size) {
        dropped_ += std::int64_t(consumed_);
        buffer_.erase(buffer_.begin(), buffer_.begin() + std::exchange(consumed_, 0));
        std::size_t held = buffer_.size();
        buffer_.resize(2 * buffer_size);
        for (int count = 1; count > 0 && held < buffer_size; held += count)
            count = read_some(*source_, buffer_.data() + held, int(buffer_.size() - held));
        buffer_.resize(held);
    }
    return std::span(buffer_).subspan(consumed_);
}

bool raw_aac_reader::restart_at(std::int64_t offset) {
    buffer_.clear();
    consumed_ = 0;
    dropped_ = offset;
    holds_frame_ = false;
    return source_->seek(offset, SEEK_SET) == 0 && start_decoder();
}

void raw_aac_reader::measure() {
    format.duration = 1;
    format.bitrate = 128;
    const std::string start = peek_bytes(*source_, 32);
    auto bitrate = adif_bitrate({reinterpret_cast<const std::uint8_t*>(start.data()), start.size()});
    if (bitrate > 0) {
        format.duration = source_->get_size() * 8.0 / *bitrate + 0.5;
        format.bitrate = std::round(*bitrate / 1000.0);
    } else if (scan_result all = scan_adts_frames(INT64_MAX); all.blocks > 0) {
        format.duration = double(all.blocks) * adts_header::frames_per_block / all.samplerate;
        format.bitrate = std::round((all.offset - data_offset_) * 8 / format.duration / 1000);
    }
}

// Walks the headers from the start. That is quick enough for every seek, and needs no table that grows with the file.
raw_aac_reader::scan_result raw_aac_reader::scan_adts_frames(std::int64_t max_blocks) {
    scan_result result{.offset = data_offset_};
    for (std::uint8_t bytes[adts_header::size]; result.blocks < max_blocks; ++result.blocks) {
        source_->seek(result.offset, SEEK_SET);
        auto header = adts_header::parse({bytes, std::size_t(read_some(*source_, bytes, sizeof bytes))});
        if (!header || result.offset + header->length > source_->get_size())
            break;
        result.offset += header->length;
        result.samplerate = header->samplerate;
    }
    return result;
}

// The search for a frame that decodes, from the end of the last one, may go no further than a station's search.
bool adts_stream_reader::begin() {
    const std::int64_t left = last_frame_end_ + station_search_bytes - position();
    return left > 0 && resync_adts(left) && start_decoder();
}

bool adts_stream_reader::decode(pcm_queue& out) {
    if (!raw_aac_reader::decode(out) || !has_sane_format())
        return false;
    failures_ = 0;
    last_frame_end_ = position();
    bytes_ += faad_.frame().bytesconsumed;
    seconds_ += double(faad_.samples().size()) / format.channels / format.samplerate;
    if (seconds_ >= 1)
        format.bitrate = std::round(bytes_ * 8 / seconds_ / 1000);
    return true;
}

// A fresh decoder, since the station may have changed its format.
bool adts_stream_reader::recover() {
    return ++failures_ < max_failures_in_a_row && begin();
}
