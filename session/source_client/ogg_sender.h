// Sends an Ogg Vorbis stream page by page: bytes outside whole pages are dropped, and every page adds the play time of
// its audio packets, counted from their Vorbis block sizes. A new serial number starts a new logical stream, whose
// three header packets are read again.
#pragma once

#include "session/source_client/format_sender.h"

#include <ogg/ogg.h>
#include <vorbis/codec.h>

class ogg_sender final : public format_sender {
public:
    ogg_sender();
    ~ogg_sender() override;
    ogg_sender(const ogg_sender&) = delete;
    ogg_sender& operator=(const ogg_sender&) = delete;

    int send(source_client& client, const std::uint8_t* bytes, std::size_t length) override;

private:
    void begin_stream(int serial);
    void end_stream();
    // The samples of the packets that the page completes.
    std::int64_t read_packets(const ogg_page& page);

    ogg_sync_state sync_{};
    ogg_stream_state stream_{};
    vorbis_info info_{};
    vorbis_comment comment_{};
    int serial_ = 0;
    bool has_serial_ = false;
    int header_count_ = 0;
    long sample_rate_ = 0;
    long previous_block_ = 0;
};
