/*
 * Replaces the comment header of an Ogg Vorbis link and copies the rest. `open` collects the three
 * header packets and parses the second; `write` lays the headers out in new pages, then passes on
 * what follows, renumbering the link's own pages. Both take their input from `next_piece`, which
 * moves on through the stream, so `write` needs a successful `open` before it and can run only
 * once.
 */
#include "plugins/input/vorbis/vorbis_comment_editor.h"

#include "common/core/byte_reader.h"
#include "common/core/file_replacement.h"

namespace {

constexpr int read_size = 64 * 1024;
constexpr std::size_t header_count = 3;
constexpr std::string_view comment_magic = "\x03vorbis";
constexpr int page_number_offset = 18;

std::string little_endian(std::size_t number) {
    return {char(number), char(number >> 8), char(number >> 16), char(number >> 24)};
}

} // namespace

// The page points into `bytes`, so a checksum set on it lands in the piece itself. It must not be
// used after `bytes` changes.
ogg_page vorbis_comment_editor::piece::page() {
    auto* data = reinterpret_cast<unsigned char*>(bytes.data());
    return {data, header_size, data + header_size, long(bytes.size()) - header_size};
}

vorbis_comment_editor::vorbis_comment_editor(stream& link) : link_(link) {
    ogg_sync_init(&sync_);
}

vorbis_comment_editor::~vorbis_comment_editor() {
    ogg_stream_clear(&packets_);
    ogg_sync_clear(&sync_);
}

bool vorbis_comment_editor::open() {
    for (piece next; headers_.size() < header_count; ++header_pages_) {
        if (!next_piece(next) || next.header_size == 0)
            return false;
        ogg_page page = next.page();
        if (header_pages_ == 0)
            ogg_stream_init(&packets_, ogg_page_serialno(&page));
        // Also refuses a page with another serial number, so the headers must not be mixed with
        // pages of other streams.
        if (ogg_stream_pagein(&packets_, &page) != 0)
            return false;
        ogg_packet packet;
        for (int result; (result = ogg_stream_packetout(&packets_, &packet)) != 0;) {
            if (result < 0)
                return false;
            headers_.emplace_back(reinterpret_cast<const char*>(packet.packet), packet.bytes);
        }
    }
    // Bytes left over in the last header page would belong to audio. `write` goes on with the next
    // page and would lose them.
    bool audio_starts_on_a_new_page = headers_.size() == header_count && packets_.body_returned == packets_.body_fill;
    return audio_starts_on_a_new_page && parse_comments(headers_[1]);
}

bool vorbis_comment_editor::write(file_replacement& sink) {
    // If three header pages become five, the shift is 2 and the old page 3 becomes page 5.
    const long shift = write_headers(sink) - header_pages_;
    for (piece next; next_piece(next);) {
        ogg_page page = next.page();
        // Pages of other streams, and bytes that are no page, are copied unchanged.
        if (next.header_size > 0 && ogg_page_serialno(&page) == packets_.serialno) {
            little_endian(ogg_page_pageno(&page) + shift).copy(next.bytes.data() + page_number_offset, 4);
            // The checksum covers the page number, so it comes after the new number.
            ogg_page_checksum_set(&page);
        }
        sink.write(next.bytes);
    }
    // Tells the end of the link from a read that stopped early.
    return link_.tell() == link_.get_size();
}

bool vorbis_comment_editor::next_piece(piece& result) {
    for (;;) {
        // Taken anew in each round, since `ogg_sync_buffer` moves the unread bytes to the front
        // and `ogg_sync_pageseek` steps over what it finds.
        const long start = sync_.returned;
        ogg_page page;
        long size = ogg_sync_pageseek(&sync_, &page);
        if (size == 0) {
            int count = link_.read(ogg_sync_buffer(&sync_, read_size), read_size);
            if (count > 0 && ogg_sync_wrote(&sync_, count) == 0)
                continue;
            // What is left is the start of a page that was cut off.
            result = {std::string(sync_.data + sync_.returned, sync_.data + sync_.fill)};
            // Empties the buffer, so that the next call finds nothing left and returns false.
            ogg_sync_reset(&sync_);
            return !result.bytes.empty();
        }
        // Copied, since the next read may overwrite the buffer. A negative size means skipped
        // bytes, marked by a header size of 0.
        result = {std::string(sync_.data + start, sync_.data + sync_.returned), size > 0 ? page.header_len : 0};
        return true;
    }
}

bool vorbis_comment_editor::parse_comments(std::string_view packet) {
    byte_reader in(packet);
    if (!in.skip_magic(comment_magic))
        return false;
    vendor_ = in.text(in.u32_le());
    // The count comes from the file; `in.ok()` ends the loop once the packet runs out, however
    // large the count is.
    for (std::uint32_t left = in.u32_le(); left > 0 && in.ok(); --left)
        comments_.emplace_back(in.text(in.u32_le()));
    return in.ok();
}

std::string vorbis_comment_editor::comment_packet() const {
    constexpr char framing_bit = 1;
    std::string packet = std::string(comment_magic) + little_endian(vendor_.size()) + vendor_;
    packet += little_endian(comments_.size());
    for (const std::string& comment : comments_)
        packet += little_endian(comment.size()) + comment;
    // Only the fields are kept from the old packet, so the bit that must close it is added anew.
    return packet + framing_bit;
}

// Returns the number of pages.
long vorbis_comment_editor::write_headers(file_replacement& sink) {
    headers_[1] = comment_packet();
    // Keeps the serial number and starts the page numbers at 0 again.
    ogg_stream_reset(&packets_);
    for (std::string& header : headers_) {
        ogg_packet packet{.packet = reinterpret_cast<unsigned char*>(header.data()), .bytes = long(header.size())};
        ogg_stream_packetin(&packets_, &packet);
    }
    long pages = 0;
    // Flushing also writes out a page that is not full, so the audio again starts on a page of its
    // own.
    for (ogg_page page; ogg_stream_flush(&packets_, &page) != 0; ++pages) {
        sink.write(page.header, page.header_len);
        sink.write(page.body, page.body_len);
    }
    return pages;
}
