/*
 * Prepares records for a playlist: new_entry sets the id first and then has with_display format
 * the text, so the format is applied to a record that already has its new id.
 */
#include "playlist/new_entry.h"

#include "common/core/core.h"
#include "common/core/utility.h"

#include <objbase.h>

#include <atomic>
#include <cstdint>

namespace {

// The MD5 digest of a running number, in hexadecimal.
std::wstring new_entry_id() {
    // The atomic increment gives each call its own number, also across threads. Counting starts at
    // 0 in every run.
    static std::atomic<std::uint64_t> ids_given;
    const std::uint64_t number = ids_given++;
    unsigned char digest[16];
    utility::md5_encrypt(reinterpret_cast<const unsigned char*>(&number), sizeof number, digest);

    constexpr std::wstring_view digits = L"0123456789ABCDEF";
    std::wstring id;
    id.reserve(2 * sizeof digest);
    // Two digits for each byte, the upper half first: 0x3F gives "3F", and 16 bytes give 32
    // characters.
    for (unsigned char byte : digest)
        id.append({digits[byte >> 4], digits[byte & 0xF]});
    return id;
}

} // namespace

list_info with_display(list_info record, const std::wstring& format) {
    if (std::wstring display = core::title_format(format.c_str(), &record); !display.empty())
        record.display = std::move(display);
    return record;
}

list_info new_entry(list_info record, const std::wstring& format) {
    record.entry_id = new_entry_id();
    return with_display(std::move(record), format);
}

std::wstring new_playlist_id() {
    GUID id{};
    CoCreateGuid(&id);
    // std::size counts the terminator, which StringFromGUID2 needs room for: 38 + 1 characters.
    wchar_t text[std::size("{00000000-0000-0000-0000-000000000000}")]{};
    StringFromGUID2(id, text, std::size(text));
    return text;
}
