#include "common/tags/id3v2_writer.h"

#include "common/core/file_replacement.h"
#include "common/core/files.h"
#include "common/core/text.h"
#include "common/tags/ape_tag.h"
#include "common/tags/id3v1_tag.h"
#include "common/tags/id3v2_dates.h"
#include "common/tags/id3v2_frames.h"
#include "common/tags/id3v2_reader.h"
#include "common/tags/stream_bytes.h"

#include <algorithm>
#include <functional>

namespace {

// A file taken apart: its two tags, and the stretch between them that is copied as it is.
struct tagged_file {
    id3v2_tag id3v2;
    tag_items id3v1;
    std::string stored_id3v1;
    // An APE tag before the ID3v1 tag, whose known fields follow the edit. Its other items keep their values.
    std::optional<ape_footer> ape;
    tag_items ape_items;
    std::int64_t kept_start = 0;
    std::int64_t kept_end = 0;
    // What reading the file yields, so that a field that was never shown can be told from one that was emptied.
    id3v2_fields shown;
};

using tag_edit = std::function<void(tagged_file&)>;

// False when the stream fails.
bool take_id3v1_tag(stream& source, tagged_file& file) {
    if (file.kept_end - file.kept_start < id3v1_size)
        return true;
    const std::string tail = read_bytes_at(source, file.kept_end - id3v1_size, id3v1_size);
    if (is_id3v1_tag(tail) && !parse_ape_footer(tail)) {
        read_id3v1_tag(tail, file.id3v1);
        file.stored_id3v1 = tail;
        file.kept_end -= id3v1_size;
    }
    return tail.size() == id3v1_size;
}

// False when the stream fails. A tag whose items are not all understood stays in the copied stretch as it is.
bool take_ape_tag(stream& source, tagged_file& file) {
    constexpr std::int64_t footer_size = 32;
    if (file.kept_end - file.kept_start < footer_size)
        return true;
    const std::string tail = read_bytes_at(source, file.kept_end - footer_size, footer_size);
    if (tail.size() != footer_size)
        return false;
    const auto footer = parse_ape_footer(tail);
    if (!footer)
        return true;
    tag_items items;
    const auto start = read_ape_tag(source, file.kept_end, *footer, items);
    if (!start)
        return false;
    const auto item_count = static_cast<std::uint32_t>(std::ranges::distance(items.begin(), items.end()));
    if (*start == file.kept_end || *start < file.kept_start || item_count != footer->item_count)
        return true;
    file.ape = footer;
    file.ape_items = std::move(items);
    file.kept_end = *start;
    return true;
}

// As vumo_tag reads the file.
id3v2_fields shown_fields(const tagged_file& file) {
    if (file.id3v2.end > 0) {
        id3v2_fields shown = file.id3v2.version >= 3 ? read_id3v2_fields(file.id3v2) : id3v2_fields();
        for (const known_field& field : known_fields)
            if (field.is_replaygain() && (shown.*field.text).empty())
                shown.*field.text = from_utf8(file.ape_items.text_of(field.name));
        return shown;
    }
    id3v2_fields shown;
    for (const known_field& field : known_fields) {
        const std::string ape_text = file.ape_items.text_of(field.name);
        shown.*field.text = from_utf8(ape_text.empty() ? file.id3v1.text_of(field.name) : ape_text);
    }
    return shown;
}

std::optional<tagged_file> take_apart(stream& source) {
    tagged_file file{.id3v2 = load_id3v2_tag(source).value_or(id3v2_tag())};
    const bool is_appended = file.id3v2.start > 0;
    file.kept_start = is_appended ? 0 : file.id3v2.end;
    file.kept_end = is_appended ? file.id3v2.start : source.get_size();
    if (!file.id3v2.understood || file.kept_end < 0 || !take_id3v1_tag(source, file) || !take_ape_tag(source, file))
        return std::nullopt;
    // Some taggers put the APE tag after the ID3v1 tag; both are written back in the usual order, ID3v1 last.
    if (file.ape && file.stored_id3v1.empty() && !take_id3v1_tag(source, file))
        return std::nullopt;
    file.shown = shown_fields(file);
    if (file.id3v2.version == 2) {
        file.id3v2.version = 3;
        if (!std::ranges::all_of(file.id3v2.frames, upgrade_id3v2_frame))
            return std::nullopt;
    }
    return file;
}

bool is_year(const known_field& field) {
    return field.text == &id3v2_fields::year;
}

void remove_frames(id3v2_tag& tag, const known_field& field) {
    std::erase_if(tag.frames, [&](const id3v2_frame& frame) {
        return frame_holds_field(frame, tag.version, field) ||
               (is_year(field) && std::ranges::count(date_frame_ids, frame.id) > 0);
    });
}

void add_frames(id3v2_tag& tag, const known_field& field, const std::wstring& text) {
    const auto date = is_year(field) && tag.version == 3 ? split_id3v23_date(text) : std::nullopt;
    tag.frames.push_back(make_id3v2_frame(field, date ? date->year : text, tag.version));
    if (date && !date->day_and_month.empty())
        tag.frames.push_back(make_id3v2_frame({field.name, field.text, "TDAT"}, date->day_and_month, tag.version));
}

// Only the fields that differ from what the file showed are written, into every tag that holds them; the rest of each
// tag stays as it is. A new ID3v1 tag takes every field.
void set_fields(tagged_file& file, const id3v2_fields& fields) {
    const id3v2_fields stored = read_id3v2_fields(file.id3v2);
    // An APE tag that ends the file stays last: readers that find an ID3v1 tag behind it take its bytes for audio.
    const bool writes_id3v1 = !file.ape || !file.stored_id3v1.empty();
    const bool is_new_id3v1 = file.stored_id3v1.empty();
    for (const known_field& field : known_fields) {
        const std::wstring& text = fields.*field.text;
        const bool changed = text != file.shown.*field.text;
        if (text.empty() && !changed)
            continue;
        if (writes_id3v1 && (changed || is_new_id3v1))
            file.id3v1.set_item(field.name, to_utf8(text));
        // Behind an ID3v2 tag, the APE tag keeps to the fields that it holds.
        const bool ape_takes_it = file.id3v2.end == 0 || !file.ape_items.text_of(field.name).empty();
        if (file.ape && changed && ape_takes_it)
            file.ape_items.set_item(field.name, to_utf8(text));
        if (!changed || text == stored.*field.text)
            continue;
        remove_frames(file.id3v2, field);
        if (!text.empty())
            add_frames(file.id3v2, field, text);
    }
}

bool copy_stretch(stream& source, std::int64_t start, std::int64_t end, file_replacement& target) {
    constexpr std::int64_t block_size = 1 << 20;
    for (; start < end; start += block_size) {
        const auto wanted = static_cast<std::size_t>(std::min(block_size, end - start));
        const std::string block = read_bytes_at(source, start, wanted);
        if (block.size() != wanted)
            return false;
        target.write(block);
    }
    return true;
}

bool rewrite(stream& source, const tag_edit& edit) {
    auto file = take_apart(source);
    if (!file)
        return false;
    edit(*file);
    const auto id3v2 = render_id3v2_tag(file->id3v2);
    if (!id3v2)
        return false;
    std::string id3v1 = render_id3v1_tag(file->id3v1);
    if (id3v1 == render_id3v1_tag({}))
        id3v1.clear();
    else
        id3v1 = with_unchanged_fields_of(file->stored_id3v1, id3v1);
    const bool was_untagged = file->kept_end - file->kept_start == source.get_size();
    if (was_untagged && id3v2->empty() && id3v1.empty())
        return true;

    file_replacement replacement(source.path);
    replacement.write(*id3v2);
    if (!copy_stretch(source, file->kept_start, file->kept_end, replacement))
        return false;
    if (file->ape)
        replacement.write(file->ape->version == ape_version_1 ? render_apev1_tag(file->ape_items)
                                                              : render_apev2_tag(file->ape_items));
    replacement.write(id3v1);
    source.close();
    return replacement.commit();
}

bool reopen_and_rewrite(stream& file, const tag_edit& edit) {
    const std::wstring path = file.path;
    file.close();
    const bool is_on_disk = path.find(L'|') == std::wstring::npos && file_exists(path);
    const bool written = is_on_disk && file.open(path.c_str()) && rewrite(file, edit);
    file.close();
    return written;
}

} // namespace

bool write_id3v2_tag(stream& file, const id3v2_fields& fields) {
    return reopen_and_rewrite(file, [&fields](tagged_file& tags) { set_fields(tags, fields); });
}

bool remove_id3v2_fields(stream& file) {
    return reopen_and_rewrite(file, [](tagged_file& tags) {
        for (const known_field& field : known_fields) {
            remove_frames(tags.id3v2, field);
            tags.ape_items.set_item(field.name, "");
        }
        tags.id3v1 = {};
    });
}
