// Cuts Ogg Vorbis files into complete Ogg Vorbis files without decoding.
//
// Each range gets the source's headers and a serial number of its own, then the packets that cover it. The packet
// before the range and the one in which the range begins lead it, and granule positions tell the decoder to drop what
// lies before the cut; the last packet's granule position drops what lies after. The source is read forward only, so
// ranges must come in order; one that starts later than the previous one ended skips what lies between.
#pragma once

#include "contracts/track_extractor.h"

#include <ogg/ogg.h>
#include <vorbis/codec.h>
#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <optional>
#include <vector>

class ogg_extractor final : public created_component<track_extractor> {
public:
    ogg_extractor();
    ~ogg_extractor() override;

    const wchar_t* get_format_name() override { return L"ogg"; }
    void open(stream* source) override;
    bool extract(std::FILE* output, double start, double end) override;
    double get_length() override;

private:
    struct held_packet {
        std::vector<unsigned char> bytes;
        std::int64_t end = 0; // the source's sample position after it
    };

    bool read_headers();
    bool read_page();
    std::optional<held_packet> read_packet();
    bool pull();
    bool has_next();
    bool write(ogg_stream_state& out, const unsigned char* bytes, std::size_t size, std::int64_t granule, bool first,
               bool last);
    bool write_pages(ogg_stream_state& out, bool flush);

    std::FILE* file_ = nullptr;
    std::FILE* output_ = nullptr;
    bool usable_ = false;
    OggVorbis_File length_reader_{};
    bool length_reader_open_ = false;
    ogg_sync_state sync_{};
    ogg_stream_state in_{};
    bool in_open_ = false;
    bool last_page_read_ = false, source_ended_ = false;
    vorbis_info info_{};
    vorbis_comment comments_{};
    std::vector<std::vector<unsigned char>> headers_;
    long previous_blocksize_ = 0;
    std::int64_t counted_ = 0;
    std::optional<held_packet> previous_, current_, next_;
    std::int64_t packet_number_ = 0;
};
