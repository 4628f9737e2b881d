/*
 * Lists the opening "media" tags that markup_tags finds; text without one gives an empty list, not
 * a refusal.
 */
#include "playlist/formats/wpl.h"

#include "common/core/paths.h"
#include "common/core/text.h"
#include "playlist/formats/markup_tags.h"

bool wpl_reader::accepts(std::wstring_view path) const {
    return has_extension(path, {L"wpl"});
}

std::optional<std::vector<listed_entry>> wpl_reader::parse(std::string_view bytes) const {
    const std::wstring text = decode_text_file(bytes);
    std::vector<listed_entry> entries;
    for (const markup_tag& tag : markup_tags(text))
        if (tag.name == L"media" && !tag.closing)
            entries.push_back({.path = tag.attribute(L"src").value_or(L""), .text = std::wstring(tag.written)});
    return entries;
}
