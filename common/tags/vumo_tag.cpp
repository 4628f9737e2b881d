/*
 * Keeps the known fields of a file as a list of names and values in memory. `set_stream` fills the
 * list, `get_field` and `set_field` work on it without touching the file, and `update` carries it
 * back into tags. Tags at the end go through a `tag_image` and a rewrite that can be abandoned,
 * ID3v2 tags through their own reader and writer.
 */
#include "common/tags/vumo_tag.h"

#include "common/core/text.h"
#include "common/tags/id3v2_reader.h"
#include "common/tags/id3v2_writer.h"
#include "common/tags/stream_bytes.h"
#include "common/tags/tag_image.h"

#include <algorithm>
#include <new>

namespace {

// What some German taggers put in place of no genre.
constexpr std::string_view placeholder_genre = "(kein)";

// A template so that it yields a const iterator for `get_field` and one that can modify for
// `set_field`.
template <class Entries>
auto find_entry(Entries& entries, std::string_view name) {
    return std::ranges::find_if(entries, [name](const auto& entry) { return equal_ignoring_case(entry.name, name); });
}

// Keeps what `edit` writes only when it succeeds.
template <class Edit>
bool rewrite(stream& file, Edit edit) {
    if (!file.set_mode(L"r+b"))
        return false;
    // The change of mode is what keeps the written data, so its result counts as the result of the
    // rewrite.
    if (edit())
        return file.set_mode(L"rb");
    // Beginning anew abandons what was written; only then is it safe to return to reading.
    if (file.set_mode(L"r+b"))
        file.set_mode(L"rb");
    return false;
}

// A tag may hold hundreds of megabytes, more than a 32-bit process has to spare.
template <class Work>
bool if_memory_allows(Work work) {
    try {
        return work();
    } catch (const std::bad_alloc&) {
        return false;
    }
}

} // namespace

bool vumo_tag::set_stream(stream* source) {
    if (!source)
        return false;
    stream_ = source;
    // Fields of the previous stream must not remain, even when the new one cannot seek and so
    // yields none.
    entries_.clear();
    if (source->can_seek())
        if_memory_allows([this] {
            read_fields();
            return true;
        });
    return true;
}

void vumo_tag::read_fields() {
    const stream_position_guard restore(*stream_);
    const auto image = load_tag_image(*stream_);
    const auto leading = read_id3v2_tag(*stream_);
    // At most one of `image` and `behind_id3v2` is set: the tags at the end are loaded separately
    // only when a leading ID3v2 tag was read and ruled out an image.
    const auto behind_id3v2 = !image && leading ? load_trailing_items(*stream_) : std::nullopt;
    for (const known_field& field : known_fields) {
        // `field.text` is a pointer to member, which picks this field's string out of `*leading`.
        std::string value = leading ? to_utf8(*leading.*field.text) : std::string();
        if (value.empty() && image)
            value = image->items.text_of(field.name);
        if (value.empty() && behind_id3v2 && field.is_replaygain())
            value = behind_id3v2->text_of(field.name);
        if (!value.empty())
            entries_.push_back({field.name, std::move(value)});
    }
}

const char* vumo_tag::get_field(const char* name) const {
    // The pointer leads into the entry's own string, or to a literal when the name is null or
    // unknown.
    const auto found = name ? find_entry(entries_, name) : entries_.end();
    return found == entries_.end() ? "" : found->value.c_str();
}

void vumo_tag::set_field(const char* name, const char* value) {
    if (!stream_ || !name || !*name)
        return;
    const auto found = find_entry(entries_, name);
    const bool is_empty = !value || !*value;
    if (found == entries_.end()) {
        if (!is_empty)
            entries_.push_back({name, value});
    } else if (is_empty) {
        entries_.erase(found);
    } else {
        found->value = value;
    }
}

bool vumo_tag::update(int mode) {
    // The mode becomes an index in `write_fields`, so negative values are turned away here.
    return stream_ && mode >= 0 && if_memory_allows([&] { return write_fields(mode); });
}

bool vumo_tag::write_fields(int mode) {
    // Values above `id3v2` are treated like it, which leaves 0 to 2 for the table of kinds below.
    if (mode >= id3v2) {
        id3v2_fields fields;
        for (const known_field& field : known_fields)
            fields.*field.text = from_utf8(get_field(field.name));
        return write_id3v2_tag(*stream_, fields);
    }

    const stream_position_guard restore(*stream_);
    auto image = load_tag_image(*stream_);
    if (!image)
        return false;
    // Edits the items already in the file, so those with other keys are still in the list handed
    // to the writer. A field removed from the container is set to empty text.
    for (const known_field& field : known_fields)
        image->items.set_item(field.name, get_field(field.name));
    if (image->items.text_of("Genre") == placeholder_genre)
        image->items.set_item("Genre", "");

    // In the order of `mode`, which differs from that of `trailing_tag_kind`; a cast would pick
    // the wrong format.
    constexpr trailing_tag_kind kinds[] = {trailing_tag_kind::ape_v1, trailing_tag_kind::ape_v2,
                                           trailing_tag_kind::id3v1};
    return rewrite(*stream_, [&] { return write_trailing_tag(*stream_, *image, kinds[mode]); });
}

bool vumo_tag::remove() {
    return stream_ && if_memory_allows([this] {
               const auto image = load_tag_image(*stream_);
               // No image, or no tags at the end, counts as stripped and spares the rewrite.
               const bool stripped = !image || image->audio_end == image->file_size ||
                                     rewrite(*stream_, [&] { return strip_trailing_tags(*stream_, *image); });
               // Called before `stripped` is looked at, so the ID3v2 fields are removed even when
               // stripping failed.
               return remove_id3v2_fields(*stream_) && stripped;
           });
}
