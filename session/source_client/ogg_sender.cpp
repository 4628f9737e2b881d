/*
 * Rebuilds Ogg pages from blocks of arbitrary size, measures their Vorbis packets and forwards the
 * pages unchanged. Bytes go into sync_, complete pages come out of it, and read_packets passes
 * each page through stream_ to get the sample count that send adds to client.sent_time. An
 * unfinished page waits in sync_ and an unfinished packet in stream_ for later data.
 */
#include "session/source_client/ogg_sender.h"

#include "session/source_client/source_client.h"

#include <cstring>

ogg_sender::ogg_sender() {
    ogg_sync_init(&sync_);
}

ogg_sender::~ogg_sender() {
    end_stream();
    ogg_sync_clear(&sync_);
}

void ogg_sender::begin_stream(int serial) {
    end_stream();
    ogg_stream_init(&stream_, serial);
    vorbis_info_init(&info_);
    vorbis_comment_init(&comment_);
    serial_ = serial;
    has_serial_ = true;
    header_count_ = 1;
}

void ogg_sender::end_stream() {
    // The guard lets begin_stream and the destructor call this when no stream is open.
    if (!has_serial_)
        return;
    ogg_stream_clear(&stream_);
    vorbis_comment_clear(&comment_);
    vorbis_info_clear(&info_);
    has_serial_ = false;
}

std::int64_t ogg_sender::read_packets(const ogg_page& page) {
    ogg_stream_pagein(&stream_, const_cast<ogg_page*>(&page));
    std::int64_t samples = 0;
    ogg_packet packet;
    while (const int result = ogg_stream_packetout(&stream_, &packet)) {
        if (result < 0)
            continue; // a gap in the stream: the packet is lost, the next one follows
        // Counts 1 to 3 are the header packets; the sample rate is known after the first, and
        // info_ must have them all before block sizes can be read.
        if (header_count_ >= 1 && header_count_ <= 3) {
            vorbis_synthesis_headerin(&info_, &comment_, &packet);
            if (header_count_ == 1)
                sample_rate_ = info_.rate;
            ++header_count_;
            continue;
        }
        header_count_ = 0;
        const long block = vorbis_packet_blocksize(&info_, &packet);
        if (block <= 0)
            continue;
        // Overlapping blocks yield a quarter of each: 256 then 2048 give 576 samples. Without an
        // earlier block there is nothing to overlap, so nothing is added.
        if (previous_block_ > 0)
            samples += (previous_block_ + block) / 4;
        previous_block_ = block;
    }
    return samples;
}

int ogg_sender::send(source_client& client, const std::uint8_t* bytes, std::size_t length) {
    char* buffer = ogg_sync_buffer(&sync_, static_cast<long>(length));
    if (!buffer)
        return source_no_memory;
    std::memcpy(buffer, bytes, length);
    ogg_sync_wrote(&sync_, static_cast<long>(length));
    ogg_page page;
    while (const int result = ogg_sync_pageout(&sync_, &page)) {
        if (result < 0)
            continue; // bytes that begin no page are skipped, never sent
        // This must precede read_packets, because libogg refuses a page whose serial number
        // differs from the stream's.
        if (!has_serial_ || ogg_page_serialno(&page) != serial_)
            begin_stream(ogg_page_serialno(&page));
        const std::int64_t samples = read_packets(page);
        if (sample_rate_ > 0)
            client.sent_time += static_cast<std::uint64_t>(samples * 1000000 / sample_rate_);
        // The page points into the buffer of sync_, so both parts must be sent before the next
        // ogg_sync_pageout.
        if (!send_bytes(client, page.header, static_cast<std::size_t>(page.header_len)) ||
            !send_bytes(client, page.body, static_cast<std::size_t>(page.body_len)))
            return source_socket_error;
    }
    return source_ok;
}
