// The structure of an ID3v2 tag: where it lies in a file, and its frames as they are stored.
#pragma once

#include "contracts/stream.h"

#include <optional>
#include <vector>

constexpr int id3v2_header_size = 10;

struct id3v2_frame {
    std::string id;
    // The meaning of the flags depends on the tag's version.
    std::uint16_t flags = 0;
    std::string data;
};

struct id3v2_tag {
    // 2, 3 or 4, as in ID3v2.4.
    int version = 3;
    // The bytes of the file that the tag takes, with header, padding and footer.
    std::int64_t start = 0;
    std::int64_t end = 0;
    std::vector<id3v2_frame> frames;
    // False when the tag holds something besides those frames and padding, which a rewrite would lose.
    bool understood = true;
};

// The whole size of the tag with which the stream begins: 0 for none, nothing for a malformed header.
std::optional<int> leading_id3v2_size(stream& source);

// The tag at the start of the stream, or else one with a footer at its very end. Moves the stream.
std::optional<id3v2_tag> load_id3v2_tag(stream& source);
// Only the tag with a footer at the very end.
std::optional<id3v2_tag> load_appended_id3v2_tag(stream& source);

// The frame's data without what its flags add to it. Nothing when it is compressed or encrypted.
std::optional<std::string> frame_content(const id3v2_frame& frame, int version);

// A tag of version 3 or 4 with padding, in the space of the old one where that suits. Empty without frames, and
// nothing when the frames are more than a tag can hold.
std::optional<std::string> render_id3v2_tag(const id3v2_tag& tag);
