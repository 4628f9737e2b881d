// The ID3v1 and APE tags at the end of a file, merged into one list of items. An image serves one operation.
#pragma once

#include "common/tags/tag_items.h"
#include "contracts/stream.h"

#include <optional>

enum class trailing_tag_kind { id3v1, ape_v1, ape_v2 };

struct tag_image {
    tag_items items;
    // Where the trailing tags begin.
    std::int64_t audio_end = 0;
    std::int64_t file_size = 0;
};

// Nothing for a file that begins with an ID3v2 tag, or that cannot be read. Moves the stream.
std::optional<tag_image> load_tag_image(stream& source);
// The items of the tags at the end, also behind an ID3v2 tag at the start. Moves the stream.
std::optional<tag_items> load_trailing_items(stream& source);

// These put one tag, or none, in the place of all that the image found. The stream must be in a rewrite, and they fail
// when the file's size has changed since the image was loaded.
bool write_trailing_tag(stream& target, const tag_image& image, trailing_tag_kind kind);
bool strip_trailing_tags(stream& target, const tag_image& image);
