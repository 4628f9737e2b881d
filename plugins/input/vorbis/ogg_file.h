// libvorbisfile over a `stream`. A chained file holds several complete streams, its links; each is a track of its own.
#pragma once

#include "contracts/audio_format.h"
#include "plugins/input/vorbis/window_stream.h"
#include "shared/decoding/stream_io.h"

#include <optional>
#include <vector>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

class list_info;

class ogg_file {
public:
    ogg_file() = default;
    ogg_file(const ogg_file&) = delete;
    ogg_file& operator=(const ogg_file&) = delete;
    ~ogg_file() { ov_clear(&file_); }

    // Opens the link that the track names, or else the whole stream.
    bool open(stream& source, const list_info* track = nullptr);
    bool open(stream& source, byte_range link);

    OggVorbis_File* get() { return &file_; }
    // Of the link being read, or of the link with that index in a file that was opened whole.
    format_info format(int link = -1);
    // "NAME=value" texts in UTF-8, valid until the next link is decoded.
    std::vector<std::string_view> comments(int link = -1);
    // Where the end of a file's pages was not found, the next block comes from no more than a few megabytes of
    // reading, and what goes on longer without one ends the data.
    void search_from_here();

    // What libvorbisfile reads: the stream up to the end of the last page near its end.
    struct pages {
        bounded_source bytes{nullptr};
        std::int64_t end = bounded_source::unbounded;
        bool end_found = true;
        bool seekable = true;
    };

private:
    bool open_pages(stream& source);

    window_stream window_;
    pages pages_;
    OggVorbis_File file_{};
};

// Empty for a stream that is no Ogg Vorbis. The file stays open in `opened`, which tells each link's format and
// comments.
std::vector<byte_range> find_ogg_links(stream& source, ogg_file& opened);
std::vector<byte_range> find_ogg_links(stream& source);
std::optional<byte_range> get_ogg_link_range(stream& source, int index);
