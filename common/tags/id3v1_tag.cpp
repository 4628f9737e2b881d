#include "common/tags/id3v1_tag.h"

#include "common/core/text.h"
#include "common/tags/id3v1_genres.h"
#include "common/tags/stored_ansi.h"

namespace {

constexpr std::string_view magic = "TAG";

struct text_field {
    std::string_view key;
    std::size_t offset;
    std::size_t width;
};

constexpr text_field text_fields[] = {
    {"Title", 3, 30}, {"Artist", 33, 30}, {"Album", 63, 30}, {"Year", 93, 4}, {"Comment", 97, 30},
};
// A track number takes the last two bytes of the comment: a zero, and the number.
constexpr std::size_t track_marker_offset = 125;
constexpr std::size_t track_offset = 126;
constexpr std::size_t genre_offset = 127;

std::string ansi_prefix(std::wstring_view text, std::size_t width) {
    text = text.substr(0, width);
    std::string bytes = to_ansi(text);
    while (bytes.size() > width) {
        text.remove_suffix(1);
        bytes = to_ansi(text);
    }
    return bytes;
}

} // namespace

bool is_id3v1_tag(std::string_view block) {
    return block.size() == id3v1_size && block.starts_with(magic);
}

void read_id3v1_tag(std::string_view block, tag_items& items) {
    const auto merge = [&items](std::string_view key, std::string_view value) {
        if (!value.empty())
            items.set_item_with_priority({std::string(key), std::string(value), 0, item_priority::id3v1});
    };
    for (const text_field& field : text_fields) {
        std::string_view text = block.substr(field.offset, field.width);
        text = text.substr(0, text.find('\0'));
        merge(field.key, to_utf8(from_stored_ansi(text.substr(0, text.find_last_not_of(' ') + 1))));
    }
    if (block[track_marker_offset] == 0 && block[track_offset] != 0)
        merge("Track", std::to_string(static_cast<unsigned char>(block[track_offset])));
    merge("Genre", genre_name(static_cast<unsigned char>(block[genre_offset])));
}

std::string render_id3v1_tag(const tag_items& items) {
    std::string block(magic);
    block.resize(id3v1_size);
    // Version 1.1 holds a track from 1 to 255 in one byte; no track leaves the comment that byte and the one before.
    const auto track = parse_int(from_utf8(items.text_of("Track")));
    const bool has_track = track && *track >= 1 && *track <= 255;
    const std::size_t text_end = has_track ? track_marker_offset : genre_offset;
    for (const text_field& field : text_fields) {
        const std::size_t width = std::min(field.width, text_end - field.offset);
        ansi_prefix(from_utf8(items.text_of(field.key)), width).copy(&block[field.offset], width);
    }
    if (has_track)
        block[track_offset] = static_cast<char>(*track);
    block[genre_offset] = static_cast<char>(genre_index(items.text_of("Genre")));
    return block;
}

std::string with_unchanged_fields_of(std::string_view former, std::string block) {
    if (!is_id3v1_tag(former))
        return block;
    tag_items former_items;
    read_id3v1_tag(former, former_items);
    const std::string former_rendered = render_id3v1_tag(former_items);
    const auto keep_if_unchanged = [&](std::size_t offset, std::size_t width) {
        if (block.compare(offset, width, former_rendered, offset, width) == 0)
            former.copy(&block[offset], width, offset);
    };
    for (const text_field& field : text_fields)
        keep_if_unchanged(field.offset, field.width);
    keep_if_unchanged(genre_offset, 1);
    return block;
}
