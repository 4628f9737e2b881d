#include "playlist/formats/wpl.h"

#include "common/core/paths.h"
#include "common/core/text.h"
#include "playlist/formats/markup_lines.h"

bool wpl_reader::accepts(std::wstring_view path) const {
    return has_extension(path, {L"wpl"});
}

std::optional<std::vector<listed_entry>> wpl_reader::parse(std::string_view bytes) const {
    constexpr std::wstring_view marker = L"<media src=";
    std::vector<listed_entry> entries;
    std::wstring text = from_utf8(bytes);
    for (std::wstring_view line : split(text, L'\n')) {
        std::size_t element = lower_case(line).find(marker);
        if (element == line.npos)
            continue;
        std::wstring_view value = line.substr(element + marker.size());
        if (value.starts_with(L'"') || value.starts_with(L'\''))
            entries.push_back({resolve_references(trimmed(text_before(value.substr(1), value.substr(0, 1))))});
    }
    return entries;
}
