// For WPL and ASX. Too many such files are not well-formed XML for a parser to serve, so their tags are scanned: an
// unquoted value, a stray "&" or "<" and a missing end tag are taken as they come, and a tag may span lines.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct markup_tag {
    // Empty when the tag has no such attribute.
    std::optional<std::wstring> attribute(std::wstring_view name) const;

    std::wstring name;         // in lower case
    bool closing = false;      // "</name>"
    bool self_closing = false; // "<name/>"
    std::wstring_view written; // the tag as the text has it
    std::vector<std::pair<std::wstring, std::wstring>>
        attributes; // names in lower case, values with references resolved
};

// The tags in order, without comments, declarations and processing instructions, and what they hold.
std::vector<markup_tag> markup_tags(std::wstring_view text);

// Resolves XML's five named references and its numeric ones. Any other "&" stands for itself.
std::wstring resolve_references(std::wstring_view text);
