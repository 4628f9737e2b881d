/*
 * Cuts a view at a marker, and replaces character references in one pass, in which meaning_of
 * looks up names and turns numbers into UTF-16 through utf16_of.
 */
#include "playlist/formats/markup_lines.h"

#include "common/core/text.h"

#include <charconv>

namespace {

constexpr std::pair<std::wstring_view, const wchar_t*> named_references[] = {
    {L"amp", L"&"}, {L"apos", L"'"}, {L"quot", L"\""}, {L"lt", L"<"}, {L"gt", L">"},
};
constexpr std::size_t longest_reference = std::size(L"&#x0010FFFF;");

std::wstring utf16_of(unsigned code) {
    if (code == 0 || code > 0x10FFFF)
        return {};
    if (code <= 0xFFFF)
        return {wchar_t(code)};
    // 0x1F600 less 0x10000 is 0xF600: its upper bits, 0x3D, give 0xD83D, and its lower ten, 0x200,
    // give 0xDE00.
    code -= 0x10000;
    return {wchar_t(0xD800 + (code >> 10)), wchar_t(0xDC00 + (code & 0x3FF))};
}

// Empty when the name is no reference.
std::wstring meaning_of(std::wstring_view name) {
    for (auto [known, meaning] : named_references)
        if (name == known)
            return meaning;
    if (!name.starts_with(L'#'))
        return {};
    bool hexadecimal = name.starts_with(L"#x");
    std::string digits = to_utf8(name.substr(hexadecimal ? 2 : 1));
    const char* end = digits.data() + digits.size();
    unsigned code = 0;
    // All of the digits must parse, so "#12a" is refused. No digits, or a number too large for
    // `code`, leave it at 0, for which utf16_of gives nothing.
    return std::from_chars(digits.data(), end, code, hexadecimal ? 16 : 10).ptr == end ? utf16_of(code) : L"";
}

} // namespace

std::wstring_view text_before(std::wstring_view text, std::wstring_view end) {
    return text.substr(0, text.find(end));
}

std::wstring resolve_references(std::wstring_view text) {
    std::wstring result;
    while (!text.empty()) {
        std::size_t end = text[0] == L'&' ? text.substr(0, longest_reference).find(L';') : text.npos;
        std::wstring meaning = end == text.npos ? L"" : meaning_of(text.substr(1, end - 1));
        result += meaning.empty() ? text.substr(0, 1) : meaning;
        // What a reference resolves to is not scanned again: "&amp;lt;" gives "&lt;".
        text.remove_prefix(meaning.empty() ? 1 : end + 1);
    }
    return result;
}
