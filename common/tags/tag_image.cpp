/*
 * Walks from the end of a file towards its start, takes one tag off at each turn and merges its
 * items into a single list. Where the walk stops becomes `audio_end`, and the writers put their
 * tag there. They need the image and the file to agree, so an image is of no use after a write
 * that changes the size.
 */
#include "common/tags/tag_image.h"

#include "common/tags/ape_tag.h"
#include "common/tags/id3v1_tag.h"
#include "common/tags/id3v2_tag.h"
#include "common/tags/stream_bytes.h"

#include <algorithm>

namespace {

// With audio_end 1000, file_size 1300 and a tag of 128 bytes, the tag goes to 1000 and the file is
// cut at 1128. An empty tag writes nothing and cuts at 1000.
bool replace_trailing_tags(stream& target, const tag_image& image, std::string_view tag) {
    if (target.get_size() != image.file_size || target.seek(image.audio_end, SEEK_SET) != 0)
        return false;
    const int size = static_cast<int>(tag.size());
    if (size > 0 && target.write(tag.data(), size) != size)
        return false;
    target.truncate(image.audio_end + size);
    return true;
}

} // namespace

namespace {

std::optional<tag_image> load_trailing_tags(stream& source) {
    const std::int64_t size = source.get_size();
    if (size < 0)
        return std::nullopt;
    tag_image image{.audio_end = size, .file_size = size};
    for (;;) {
        // Near the start of the file fewer bytes are left than an ID3v1 tag has, so the tail may
        // be short or empty.
        const auto wanted = static_cast<std::size_t>(std::min<std::int64_t>(image.audio_end, id3v1_size));
        const std::string tail = read_bytes_at(source, image.audio_end - wanted, wanted);
        if (tail.size() != wanted)
            return std::nullopt;
        // APE comes first: its header has "TAG" in it, and may lie just where an ID3v1 tag would begin.
        if (const auto footer = parse_ape_footer(tail)) {
            const auto start = read_ape_tag(source, image.audio_end, *footer, image.items);
            if (!start)
                return std::nullopt;
            // A tag that takes up no room would be found again at the same place without end.
            if (*start == image.audio_end)
                return image;
            image.audio_end = *start;
        } else if (is_id3v1_tag(tail)) {
            read_id3v1_tag(tail, image.items);
            image.audio_end -= id3v1_size;
        } else {
            return image;
        }
    }
}

} // namespace

std::optional<tag_image> load_tag_image(stream& source) {
    // A leading tag no larger than its bare header does not stop the trailing tags from being
    // loaded.
    const auto leading_size = leading_id3v2_size(source);
    if (!leading_size || *leading_size > id3v2_header_size)
        return std::nullopt;
    return load_trailing_tags(source);
}

std::optional<tag_items> load_trailing_items(stream& source) {
    auto image = load_trailing_tags(source);
    return image ? std::optional(std::move(image->items)) : std::nullopt;
}

bool write_trailing_tag(stream& target, const tag_image& image, trailing_tag_kind kind) {
    switch (kind) {
    case trailing_tag_kind::id3v1:
        return replace_trailing_tags(target, image, render_id3v1_tag(image.items));
    case trailing_tag_kind::ape_v1:
        return replace_trailing_tags(target, image, render_apev1_tag(image.items));
    case trailing_tag_kind::ape_v2:
        return replace_trailing_tags(target, image, render_apev2_tag(image.items));
    }
    return false;
}

bool strip_trailing_tags(stream& target, const tag_image& image) {
    return replace_trailing_tags(target, image, {});
}
