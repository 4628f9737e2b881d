/*
 * Converts between a CD track's path and its number, disc serial and drive letter, and recognises
 * CD paths.
 */
#include "plugins/input/cdda/track_path.h"

#include "common/core/text.h"

#include <cwctype>

namespace {

std::optional<std::uint32_t> parse_number(std::wstring_view text, int base) {
    // Eight digits fit 32 bits in either base, up to FFFFFFFF, so the sum below cannot overflow.
    if (text.empty() || text.size() > 8)
        return std::nullopt;
    std::uint32_t value = 0;
    for (wchar_t c : text) {
        const int digit = std::iswdigit(c)                  ? c - L'0'
                          : base == 16 && std::iswxdigit(c) ? (std::towupper(c) - L'A' + 10)
                                                            : -1;
        if (digit < 0)
            return std::nullopt;
        value = value * std::uint32_t(base) + std::uint32_t(digit);
    }
    return value;
}

} // namespace

std::optional<track_path> parse_track_path(std::wstring_view path) {
    if (path.size() < cdda_prefix.size())
        return std::nullopt;
    // The prefix is skipped by length, not compared; file_name_of tests for it before calling.
    const auto parts = split(path.substr(cdda_prefix.size()), L'|');
    if (parts.size() != 3 || parts[2].empty())
        return std::nullopt;
    const auto track = parse_number(parts[0], 10);
    const auto serial = parse_number(parts[1], 16);
    if (!track || !serial || *track > 99)
        return std::nullopt;
    // From 03|0012ABCD|d.cda come 3, 0x0012ABCD and D: the last part counts by its first character
    // alone.
    return track_path{int(*track), *serial, wchar_t(std::towupper(parts[2][0]))};
}

std::wstring make_track_path(int track, std::uint32_t serial, wchar_t letter) {
    return format_wide(L"cdda://%02u|%08X|%c.cda", unsigned(track), unsigned(serial), letter);
}

bool is_cd_path(std::wstring_view path) {
    const auto dot = path.rfind(L'.');
    // Without a dot, only the prefix can make it a CD path.
    return starts_with_ignoring_case(path, cdda_prefix) ||
           (dot != std::wstring_view::npos && equal_ignoring_case(path.substr(dot + 1), L"cda"));
}
