// Gives one link of an Ogg Vorbis file a new comment header. The audio pages keep their contents and only get new
// sequence numbers, so nothing is decoded and nothing held in memory.
#pragma once

#include "contracts/stream.h"

#include <ogg/ogg.h>
#include <vector>

class file_replacement;

class vorbis_comment_editor {
public:
    // `link` holds exactly one link, and stands at its start.
    explicit vorbis_comment_editor(stream& link);
    ~vorbis_comment_editor();
    vorbis_comment_editor(const vorbis_comment_editor&) = delete;
    vorbis_comment_editor& operator=(const vorbis_comment_editor&) = delete;

    // Reads the three header packets. False also when other data shares their pages, and would be lost.
    bool open();
    // "NAME=value" texts in UTF-8.
    std::vector<std::string>& comments() { return comments_; }
    // Writes the whole link. False when it could not be read to its end.
    bool write(file_replacement& sink);

private:
    // The next page, or the bytes before it that are none.
    struct piece {
        std::string bytes;
        long header_size = 0; // 0 for bytes that are no page
        ogg_page page();
    };

    bool next_piece(piece& result);
    bool parse_comments(std::string_view packet);
    std::string comment_packet() const;
    long write_headers(file_replacement& sink);

    stream& link_;
    ogg_sync_state sync_;
    ogg_stream_state packets_{};
    std::vector<std::string> headers_;
    long header_pages_ = 0;
    std::string vendor_;
    std::vector<std::string> comments_;
};
