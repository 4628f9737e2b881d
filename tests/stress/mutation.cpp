/*
 * Damages a byte string at random and then repairs some of its checksums. mutated applies one to
 * eight changes through mutate_once, which picks a place and a kind of damage, and mostly ends
 * with seal. with_awkward_number instead swaps one run of digits in a text. All choices come from
 * the caller's generator, so the same seed and input give the same damage.
 */
#include "tests/stress/mutation.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <ogg/ogg.h>
#include <zlib.h>

namespace {

constexpr std::uint64_t extreme_numbers[] = {0,          1,          2,          0x7F,       0x80,      0xFF,
                                             0x7FFF,     0x8000,     0xFFFF,     0x10000,    0xFFFFFF,  0x7F7F7F7F,
                                             0x7FFFFFFF, 0x80000000, 0xFFFFFFF8, 0xFFFFFFFF, INT64_MAX, UINT64_MAX};
constexpr std::string_view awkward_numbers[] = {
    "-1", "0", "65536", "2147483647", "-2147483648", "99999999999999999999", "1e308", "nan"};
constexpr std::string_view awkward_texts[] = {"\"",   "\n",        "\r\n\r\n", "|", "..\\", "%s",       "&#0;",
                                              "&amp", "<![CDATA[", "<",        "=", ":",    "\xFF\xFE", "\xED\xA0\x80"};

template <class Value, std::size_t Count>
Value one_of(const Value (&values)[Count], std::mt19937& random) {
    return values[random() % Count];
}

// Headers and tags lie near the ends.
std::size_t place_in(const std::string& bytes, std::mt19937& random) {
    // The data must not be empty, as its size bounds the divisor below. The reach never exceeds
    // that size, so the result is a valid index: with 1000 bytes and a reach of 64 it is 0 to 63,
    // or one time in three 936 to 999.
    const std::size_t reach = std::min(bytes.size(), one_of<std::size_t>({64, 400, 1500, SIZE_MAX, SIZE_MAX}, random));
    const std::size_t distance = random() % reach;
    return random() % 3 ? distance : bytes.size() - 1 - distance;
}

std::string extreme_number(std::mt19937& random) {
    const std::uint64_t number = one_of(extreme_numbers, random);
    // Keeps the lowest 1, 2, 4 or 8 bytes, so 0x10000 cut to two bytes is zero. Reversing them
    // gives the big-endian form.
    std::string bytes(reinterpret_cast<const char*>(&number), 1 << random() % 4);
    if (random() % 2)
        std::ranges::reverse(bytes);
    return bytes;
}

void overwrite(std::string& bytes, std::size_t at, const std::string& part) {
    // Near the end the string grows: eight bytes written over the last of 100 leave 107.
    bytes.replace(at, part.size(), part);
}

void replace_next_number(std::string& bytes, std::size_t from, std::string_view text) {
    constexpr const char* digits = "0123456789";
    // Without a digit from here on, start is the end and the text is appended. A start inside a
    // number keeps its first digits: "a=1234;" from index 3 with "-1" becomes "a=1-1;".
    const std::size_t start = std::min(bytes.find_first_of(digits, from), bytes.size());
    bytes.replace(start, bytes.find_first_not_of(digits, start) - start, text);
}

void mutate_once(std::string& bytes, std::mt19937& random) {
    const std::size_t at = place_in(bytes, random), length = 1 + random() % (1 << random() % 10);
    // Copied before any change, so that it can overwrite or be inserted into the same string.
    const std::string other_part = bytes.substr(place_in(bytes, random), length);
    const unsigned chance = random() % 100;
    if (chance < 25)
        bytes[at] ^= char(1 << random() % 8);
    else if (chance < 40)
        bytes[at] = char(random());
    else if (chance < 70)
        overwrite(bytes, at, extreme_number(random));
    else if (chance < 76)
        overwrite(bytes, at, other_part);
    else if (chance < 82)
        replace_next_number(bytes, at, one_of(awkward_numbers, random));
    else if (chance < 86)
        bytes.insert(at, one_of(awkward_texts, random));
    else if (chance < 91)
        bytes.erase(at, length);
    else if (chance < 95)
        bytes.resize(at);
    else
        for (int copies = 1 << random() % 8; copies > 0; --copies)
            bytes.insert(at, other_part);
}

void seal_ogg_pages(std::string& bytes) {
    constexpr std::size_t fixed_size = 27;
    auto* data = reinterpret_cast<unsigned char*>(bytes.data());
    // The first test also ends the loop on npos, before adding to it could wrap round. The
    // header's 27th byte counts the size bytes that follow it, and their sum is the body's length:
    // two of them, 255 and 10, make a header of 29 bytes and a body of 265.
    for (auto at = bytes.find("OggS"); at < bytes.size() && at + fixed_size <= bytes.size();
         at = bytes.find("OggS", at + 1)) {
        ogg_page page{.header = data + at, .header_len = long(fixed_size + data[at + fixed_size - 1])};
        if (at + page.header_len > bytes.size())
            return;
        page.body = page.header + page.header_len;
        page.body_len = std::accumulate(page.header + fixed_size, page.body, 0);
        if (at + page.header_len + page.body_len <= bytes.size())
            ogg_page_checksum_set(&page);
    }
}

void store_crc(std::string& bytes, std::size_t at, std::size_t from, std::size_t count, bool big_endian = false) {
    // A negative count arrives here as a huge one, and is refused before from + count could wrap
    // round.
    if (at + 4 > bytes.size() || count > bytes.size() || from + count > bytes.size())
        return;
    const std::uint32_t crc = crc32(0, reinterpret_cast<const Bytef*>(bytes.data() + from), uInt(count));
    const std::uint32_t stored = big_endian ? __builtin_bswap32(crc) : crc;
    std::memcpy(&bytes[at], &stored, sizeof stored);
}

void seal(std::string& bytes) {
    constexpr std::size_t tta_header_size = 18, musepack_crc = 7, first_rar_member = 16;
    // Keeps the fixed positions read below, up to byte 20, inside the data.
    if (bytes.size() < 32)
        return;
    seal_ogg_pages(bytes);
    if (bytes.starts_with("TTA1"))
        store_crc(bytes, tta_header_size, 0, tta_header_size);
    // The size in byte 6 includes the seven bytes before the covered part's checksum ends its
    // field: 15 leaves 8 bytes to cover, from byte 11 to 18.
    if (bytes.starts_with("MPCKSH"))
        store_crc(bytes, musepack_crc, musepack_crc + 4, bytes[musepack_crc - 1] - musepack_crc, true);
    if (bytes.starts_with("Rar!"))
        store_crc(bytes, first_rar_member, first_rar_member + 4, bytes[first_rar_member + 4] + 1);
}

} // namespace

std::string mutated(std::string bytes, std::mt19937& random) {
    // Erasing or cutting can leave nothing, and place_in cannot work on an empty string.
    for (int count = 1 + random() % (1 << random() % 4); count > 0 && !bytes.empty(); --count)
        mutate_once(bytes, random);
    if (random() % 8)
        seal(bytes);
    return bytes;
}

std::string with_awkward_number(std::string text, std::mt19937& random) {
    replace_next_number(text, random() % text.size(), one_of(awkward_numbers, random));
    return text;
}
