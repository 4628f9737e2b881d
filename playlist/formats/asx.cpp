#include "playlist/formats/asx.h"

#include "common/core/paths.h"
#include "common/core/text.h"
#include "playlist/formats/markup_lines.h"

namespace {

std::optional<std::wstring_view> text_after_href(std::wstring_view line) {
    std::wstring lower = lower_case(line);
    for (std::wstring_view attribute : {L"href=", L"href ="})
        if (std::size_t start = lower.find(attribute); start != lower.npos)
            return line.substr(start + attribute.size());
    return std::nullopt;
}

// The quotes may be missing.
std::wstring_view value_at_start_of(std::wstring_view text) {
    if (std::size_t quote = text.find(L'"'); quote != text.npos)
        text.remove_prefix(quote + 1);
    return trimmed(text_before(text_before(text, L"/>"), L"\""));
}

} // namespace

bool asx_reader::accepts(std::wstring_view path) const {
    return has_extension(path, {L"asx"});
}

std::optional<std::vector<listed_entry>> asx_reader::parse(std::string_view bytes) const {
    std::vector<listed_entry> entries;
    std::wstring text = from_ansi(bytes);
    for (std::wstring_view line : split(text, L'\n')) {
        if (!contains_ignoring_case(line, L"<ref"))
            continue;
        std::optional<std::wstring_view> rest = text_after_href(line);
        if (!rest)
            break;
        entries.push_back({resolve_references(value_at_start_of(*rest))});
    }
    return entries;
}
