// Reads the texts of an ID3v2.3 or ID3v2.4 tag, decoding the legacy 8-bit texts from a charset that the caller names
// instead of from the system's code page. It never writes. Any thread, one stream at a time.
#pragma once

#include "common/core/stringx.h"
#include "contracts/stream.h"

#include <array>

struct id3v2_text_record {
    enum field : int {
        title,
        artist,
        album,
        comment,
        date,
        track,
        genre,
        lyrics,
        composer,
        first_performer,
        rights,
        encoded_by,
        track_gain,
        track_peak,
        album_gain,
        album_peak,
        field_count
    };

    stringx& operator[](field which) { return texts[which]; }
    const stringx& operator[](field which) const { return texts[which]; }

    // Fields without a frame keep what the caller put in, except the genre, which is emptied.
    std::array<stringx, field_count> texts;
};

// True when a tag was found at the start of the stream, or an ID3v2.4 tag at its end, and read, even if it holds no
// known frame. The stream stays where it was. `charset` may be null or empty.
bool read_id3v2_with_charset(stream& source, id3v2_text_record& record, const char* charset);
