/*
 * Cuts Ogg Vorbis without decoding it, by copying packets into a new logical stream with its own
 * pages, serial number and sample positions. Pages go from the file through read_page into
 * packets, and pull moves those along a window of previous, current and next packet. The window
 * and the file position outlast a call of extract and only move forward, so ranges have to be
 * asked for in ascending order. One file handle serves both libvorbisfile, which supplies the
 * length, and the page reading here.
 */
#include "track/ogg_extractor.h"

#include "common/core/text.h"
#include "contracts/stream.h"

#include <cmath>
#include <cstring>
#include <random>

namespace {

constexpr long read_size = 4096;

std::size_t read_file(void* buffer, std::size_t size, std::size_t count, void* file) {
    return std::fread(buffer, size, count, static_cast<std::FILE*>(file));
}

int seek_file(void* file, ogg_int64_t offset, int origin) {
    return _fseeki64(static_cast<std::FILE*>(file), offset, origin);
}

long tell_file(void* file) {
    return long(_ftelli64(static_cast<std::FILE*>(file)));
}

// The file stays ours: libvorbisfile only measures it.
constexpr ov_callbacks file_callbacks = {read_file, seek_file, nullptr, tell_file};

std::uint32_t new_serial_number() {
    static std::mt19937 numbers{std::random_device()()};
    return numbers();
}

} // namespace

ogg_extractor::ogg_extractor() {
    ogg_sync_init(&sync_);
    vorbis_info_init(&info_);
    vorbis_comment_init(&comments_);
}

ogg_extractor::~ogg_extractor() {
    if (length_reader_open_)
        ov_clear(&length_reader_);
    if (in_open_)
        ogg_stream_clear(&in_);
    ogg_sync_clear(&sync_);
    vorbis_comment_clear(&comments_);
    vorbis_info_clear(&info_);
    // The callbacks include no close function, so ov_clear has left the file open.
    if (file_)
        std::fclose(file_);
}

void ogg_extractor::open(stream* source) {
    auto parts = split(source->path, L'|');
    file_ = _wfopen(std::wstring(parts.back()).c_str(), L"rb");
    if (!file_)
        return;
    length_reader_open_ = ov_open_callbacks(file_, &length_reader_, nullptr, 0, file_callbacks) == 0;
    // Opening the length reader has moved the file position, and the headers must be read from the
    // first page.
    if (!length_reader_open_ || _fseeki64(file_, 0, SEEK_SET) != 0)
        return;
    usable_ = read_headers();
}

double ogg_extractor::get_length() {
    return length_reader_open_ ? ov_time_total(&length_reader_, -1) : 0;
}

bool ogg_extractor::read_page() {
    ogg_page page;
    while (!last_page_read_) {
        // A negative result means that bytes were skipped to find a page, and the loop simply
        // tries again.
        int got = ogg_sync_pageout(&sync_, &page);
        if (got == 0) {
            char* buffer = ogg_sync_buffer(&sync_, read_size);
            auto bytes = long(std::fread(buffer, 1, std::size_t(read_size), file_));
            if (bytes <= 0)
                return false;
            ogg_sync_wrote(&sync_, bytes);
        } else if (got > 0) {
            if (!in_open_) {
                ogg_stream_init(&in_, ogg_page_serialno(&page));
                in_open_ = true;
            }
            // Pages of other logical streams are refused here.
            if (ogg_stream_pagein(&in_, &page) == 0) {
                last_page_read_ = ogg_page_eos(&page) != 0;
                return true;
            }
        }
    }
    return false;
}

bool ogg_extractor::read_headers() {
    for (int count = 0; count < 3;) {
        ogg_packet packet;
        int got = in_open_ ? ogg_stream_packetout(&in_, &packet) : 0;
        if (got == 0 && !read_page())
            return false;
        if (got <= 0)
            continue;
        if (vorbis_synthesis_headerin(&info_, &comments_, &packet) != 0)
            return false;
        // The packet's bytes belong to in_ and may be overwritten by the next page, so they are
        // copied.
        headers_.emplace_back(packet.packet, packet.packet + packet.bytes);
        ++count;
    }
    return true;
}

std::optional<ogg_extractor::held_packet> ogg_extractor::read_packet() {
    ogg_packet packet;
    for (int got; (got = ogg_stream_packetout(&in_, &packet)) != 1;)
        if (got == 0 && !read_page())
            return std::nullopt;

    long blocksize = vorbis_packet_blocksize(&info_, &packet);
    if (blocksize > 0) {
        // Two overlapping blocks complete a quarter of each: 256 followed by 2048 gives 576
        // samples. The first block alone gives none.
        if (previous_blocksize_ > 0)
            counted_ += (previous_blocksize_ + blocksize) / 4;
        previous_blocksize_ = blocksize;
    }
    // The page knows better, and at the end of the stream it drops the samples that the last block pads.
    if (packet.granulepos >= 0)
        counted_ = packet.granulepos;
    return held_packet{{packet.packet, packet.packet + packet.bytes}, counted_};
}

// Looks one packet ahead, since extract must know whether a packet is the last before it writes
// it. At the end pull returns false and leaves the window as it was.
bool ogg_extractor::has_next() {
    if (!next_)
        next_ = read_packet();
    return next_.has_value();
}

bool ogg_extractor::pull() {
    if (!has_next())
        return false;
    previous_ = std::move(current_);
    current_ = std::move(next_);
    next_.reset();
    return true;
}

bool ogg_extractor::write_pages(ogg_stream_state& out, bool flush) {
    ogg_page page;
    while (flush ? ogg_stream_flush(&out, &page) : ogg_stream_pageout(&out, &page))
        if (std::fwrite(page.header, 1, std::size_t(page.header_len), output_) != std::size_t(page.header_len) ||
            std::fwrite(page.body, 1, std::size_t(page.body_len), output_) != std::size_t(page.body_len))
            return false;
    return true;
}

bool ogg_extractor::write(ogg_stream_state& out, const unsigned char* bytes, std::size_t size, std::int64_t granule,
                          bool first, bool last) {
    ogg_packet packet{};
    packet.packet = const_cast<unsigned char*>(bytes);
    packet.bytes = long(size);
    packet.b_o_s = first;
    packet.e_o_s = last;
    packet.granulepos = granule;
    packet.packetno = packet_number_++;
    return ogg_stream_packetin(&out, &packet) == 0;
}

bool ogg_extractor::extract(std::FILE* output, double start, double end) {
    if (!usable_ || (end != -1 && !(start < end)))
        return false;
    const auto first_sample = std::int64_t(std::floor(info_.rate * start));
    const bool limited = end != -1;
    const std::int64_t end_sample = limited ? std::int64_t(std::floor(info_.rate * end)) : 0;
    // Stops at the packet that holds the first sample. When the range before ended inside that
    // packet, it is still current and goes into both outputs.
    while (!current_ || current_->end <= first_sample)
        if (!pull())
            return false;

    output_ = output;
    packet_number_ = 0;
    ogg_stream_state out;
    ogg_stream_init(&out, int(new_serial_number()));
    ogg_packet comment_header;
    vorbis_commentheader_out(&comments_, &comment_header);
    // Vorbis wants the identification header alone on the first page and the audio to start on a
    // fresh one, hence the two flushes.
    bool written = write(out, headers_[0].data(), headers_[0].size(), 0, true, false) && write_pages(out, true) &&
                   write(out, comment_header.packet, std::size_t(comment_header.bytes), 0, false, false) &&
                   write(out, headers_[2].data(), headers_[2].size(), 0, false, false) && write_pages(out, true);
    ogg_packet_clear(&comment_header);

    // The packet before the cut only primes the decoder: it yields no samples of its own.
    if (written && previous_)
        written = write(out, previous_->bytes.data(), previous_->bytes.size(), 0, false, false);
    bool source_ended = false;
    for (bool leading = true; written; leading = false) {
        const bool ends_range = limited && current_->end >= end_sample;
        source_ended = !ends_range && !has_next();
        // Positions count from the cut. With the cut at 110250 and a block that ends at 110592,
        // the first granule is 342, fewer samples than the block may yield, so a decoder drops the
        // ones before the cut. At the other end, end_sample trims the last block in the same way.
        const std::int64_t granule = (ends_range ? end_sample : current_->end) - first_sample;
        // The first block is flushed to a page together with the priming packet, because a page
        // carries only the position of the last packet that ends on it.
        written =
            write(out, current_->bytes.data(), current_->bytes.size(), granule, false, ends_range || source_ended) &&
            write_pages(out, leading);
        if (ends_range || source_ended)
            break;
        // Cannot fail here, as has_next was true in this pass.
        pull();
    }
    // A range without an end, or past the end of the source, ends with the source: the last track of a sheet.
    written = written && write_pages(out, true);
    // No path returns between ogg_stream_init and here, so the stream state is released after a
    // failed write too.
    ogg_stream_clear(&out);
    output_ = nullptr;
    return written;
}
