/*
 * Converts text between UTF-16 strings and the encodings found in files, and offers the small
 * searches, splits and number parsers that other code builds on. `decode_text` asks
 * `form_at_start` for a mark or a telling pattern of zero bytes, tries UTF-8 when neither is
 * found, and falls back to the system code page. It returns the form together with the text, and
 * `encode_text` takes that form to write the text back the same way. The case functions change and
 * compare ASCII letters only. Malformed UTF-8 does not stop a conversion but leaves replacement
 * characters.
 */
#include "common/core/text.h"

#include <windows.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdarg>
#include <cstdio>

namespace {

constexpr char32_t replacement_character = 0xFFFD;
constexpr char32_t first_beyond_bmp = 0x10000;
constexpr wchar_t byte_order_mark = 0xFEFF;

bool is_surrogate(char32_t code) {
    return code >= 0xD800 && code <= 0xDFFF;
}

void append_utf8(std::string& bytes, char32_t code) {
    constexpr unsigned char lead_marks[] = {0x00, 0xC0, 0xE0, 0xF0};
    // The number of bytes after the lead, each of which carries six bits. U+AC00 needs two: the
    // lead is E0 | A = EA, then come B0 and 80.
    int trail = code < 0x80 ? 0 : code < 0x800 ? 1 : code < first_beyond_bmp ? 2 : 3;
    bytes += char(lead_marks[trail] | code >> 6 * trail);
    while (trail-- > 0)
        bytes += char(0x80 | (code >> 6 * trail & 0x3F));
}

// Removes one sequence from the front; only its first byte when it is malformed.
std::optional<char32_t> take_utf8(std::string_view& bytes) {
    // The smallest code that needs each length. A code below it was written longer than necessary,
    // such as C0 80 for zero, and counts as malformed.
    constexpr char32_t smallest[] = {0, 0x80, 0x800, first_beyond_bmp};
    unsigned char lead = bytes.front();
    bytes.remove_prefix(1);
    if (lead < 0x80)
        return lead;
    std::size_t trail = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    // A byte below C0 cannot start a sequence, and one above F4 would lead past U+10FFFF. Since
    // only the lead has been removed so far, the caller goes on with the very next byte.
    if (lead < 0xC0 || lead > 0xF4 || bytes.size() < trail)
        return std::nullopt;
    // The shift comes before the mask: one trailing byte leaves five bits of the lead, two leave
    // four and three leave three.
    char32_t code = lead & 0x3F >> trail;
    for (unsigned char byte : bytes.substr(0, trail)) {
        if ((byte & 0xC0) != 0x80)
            return std::nullopt;
        code = code << 6 | (byte & 0x3F);
    }
    if (code < smallest[trail] || code > 0x10FFFF)
        return std::nullopt;
    bytes.remove_prefix(trail);
    return code;
}

template <class Char>
Char lower(Char letter) {
    return letter >= 'A' && letter <= 'Z' ? Char(letter - 'A' + 'a') : letter;
}

constexpr auto same_letter = [](auto a, auto b) { return lower(a) == lower(b); };

// When there is nothing but blanks, `npos` is cut to the size and the view becomes empty; then
// `npos` + 1 wraps to 0, which keeps it empty.
template <class View>
View trimmed_view(View text, View blanks) {
    text.remove_prefix(std::min(text.find_first_not_of(blanks), text.size()));
    return text.substr(0, text.find_last_not_of(blanks) + 1);
}

// Empty parts are kept, at the end as well: "a,,b" gives "a", "" and "b", and "a," gives "a" and
// "". An empty text gives no parts at all. The parts are views into `text` and live no longer than
// it does.
template <class View>
std::vector<View> split_view(View text, typename View::value_type separator) {
    std::vector<View> parts;
    for (std::size_t start = 0; !text.empty() && start <= text.size(); start += parts.back().size() + 1)
        parts.push_back(text.substr(start, text.find(separator, start) - start));
    return parts;
}

// The leading run of characters that can belong to a number, as from_chars wants it: narrow, without a plus sign.
std::string leading_number(std::wstring_view text) {
    text = trimmed(text);
    // In "+-5" the plus stays, so that `from_chars` refuses the text instead of reading -5.
    if (text.starts_with(L'+') && !text.starts_with(L"+-"))
        text.remove_prefix(1);
    text = text.substr(0, text.find_first_not_of(L"0123456789+-.eE"));
    // Only ASCII characters are left at this point, so narrowing each one loses nothing.
    return std::string(text.begin(), text.end());
}

} // namespace

std::string to_utf8(std::wstring_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        // Joins the two halves of a pair, ten bits from each: D83D DE00 gives 10000 + F600 =
        // 1F600. A half without its partner goes on alone and is written as the replacement
        // character.
        if (i + 1 < text.size() && IS_SURROGATE_PAIR(text[i], text[i + 1]))
            code = first_beyond_bmp + ((code & 0x3FF) << 10 | (text[++i] & 0x3FF));
        append_utf8(bytes, is_surrogate(code) ? replacement_character : code);
    }
    return bytes;
}

std::wstring from_utf8(std::string_view bytes) {
    // One unit per byte is enough: a sequence of four bytes makes two units, and a malformed byte
    // makes one.
    std::wstring text(bytes.size(), L'\0');
    auto end = text.begin();
    while (!bytes.empty()) {
        char32_t code = take_utf8(bytes).value_or(replacement_character);
        if (code >= first_beyond_bmp) {
            *end++ = wchar_t(0xD800 | (code - first_beyond_bmp) >> 10);
            // The low ten bits need no subtraction, because 0x10000 does not touch them.
            code = 0xDC00 | (code & 0x3FF);
        }
        *end++ = wchar_t(code);
    }
    text.erase(end, text.end());
    return text;
}

bool is_valid_utf8(std::string_view bytes) {
    while (!bytes.empty())
        if (!take_utf8(bytes))
            return false;
    return true;
}

// Pure ASCII answers false: it reads the same in UTF-8 and tells nothing about which encoding the
// file is in.
bool reads_as_utf8(std::string_view bytes) {
    const bool is_ascii = std::ranges::all_of(bytes, [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
    return !is_ascii && is_valid_utf8(bytes);
}

namespace {

// A mark that contains zero bytes is given with its length, since a view made from the literal
// alone would end at the first zero.
struct known_mark {
    std::string_view bytes;
    file_encoding encoding;
};

// UTF-32's little-endian mark begins with UTF-16's, so it comes first.
constexpr known_mark known_marks[] = {
    {utf8_bom, file_encoding::utf8},
    {{"\xFF\xFE\0\0", 4}, file_encoding::utf32_le},
    {{"\0\0\xFE\xFF", 4}, file_encoding::utf32_be},
    {"\xFF\xFE", file_encoding::utf16_le},
    {"\xFE\xFF", file_encoding::utf16_be},
};

// Enough of a file to see where its zero bytes fall.
constexpr std::size_t sniffed_size = 4096;

} // namespace

// A mark decides at once. Without one, the places of the zero bytes decide, UTF-32 before UTF-16,
// and the default form is the answer when they show no clear pattern.
text_form form_at_start(std::string_view bytes) {
    for (const known_mark& mark : known_marks)
        if (bytes.starts_with(mark.bytes))
            return {mark.encoding, true};
    // Text in a code page or in UTF-8 holds no zero byte; UTF-16 has one in every ASCII character, on the high side,
    // and UTF-32 three. A stray zero in damaged text is not enough.
    const std::size_t sniffed = std::min(bytes.size(), sniffed_size);
    // Zero bytes counted by their place within a group of four.
    std::size_t zeros[4] = {};
    for (std::size_t at = 0; at < sniffed; ++at)
        zeros[at % 4] += bytes[at] == '\0';
    // UTF-32 keeps its zeros in the same three of every four places; in UTF-16 the place of its zeros alternates.
    const std::size_t units = sniffed / 4;
    if (units > 0) {
        // `most` means more than three quarters of the units and `few` less than one quarter. Only
        // the two high bytes are tested with `most`, because the second lowest is zero just for
        // codes below 0x100. `few` on the lowest byte keeps a run of zeros from passing as UTF-32.
        auto most = [&](int place) { return zeros[place] * 4 > units * 3; };
        auto few = [&](int place) { return zeros[place] * 4 < units; };
        if (most(2) && most(3) && few(0))
            return {file_encoding::utf32_le, false};
        if (most(0) && most(1) && few(3))
            return {file_encoding::utf32_be, false};
    }
    const std::size_t odd = zeros[1] + zeros[3], even = zeros[0] + zeros[2];
    const bool little_endian = odd > even;
    const std::size_t high = little_endian ? odd : even, low = little_endian ? even : odd;
    // At least one unit in eight must have a zero high byte, and the zeros on the other side may
    // be at most a quarter of those. In 4096 bytes, that is 256 of 2048 units, with no more than
    // 64 zeros on the low side.
    if (high == 0 || high * 8 < sniffed / 2 || low * 4 > high)
        return {};
    return {little_endian ? file_encoding::utf16_le : file_encoding::utf16_be, false};
}

bool is_wide(file_encoding encoding) {
    return encoding == file_encoding::utf16_le || encoding == file_encoding::utf16_be ||
           encoding == file_encoding::utf32_le || encoding == file_encoding::utf32_be;
}

std::size_t unit_size(file_encoding encoding) {
    return encoding == file_encoding::utf32_le || encoding == file_encoding::utf32_be ? 4 : is_wide(encoding) ? 2 : 1;
}

// Gives an empty view for a form without a mark, so callers can remove or prepend the result
// without asking first.
std::string_view mark_of(text_form form) {
    if (form.marked)
        for (const known_mark& mark : known_marks)
            if (mark.encoding == form.encoding)
                return mark.bytes;
    return {};
}

std::wstring from_wide_units(std::string_view bytes, file_encoding encoding) {
    if (unit_size(encoding) != 4)
        return from_utf16(bytes, encoding == file_encoding::utf16_be);
    const bool big_endian = encoding == file_encoding::utf32_be;
    std::wstring text;
    text.reserve(bytes.size() / 4);
    // One to three bytes left over at the end are ignored.
    for (std::size_t at = 0; at + 4 <= bytes.size(); at += 4) {
        char32_t code = 0;
        // Collects the code from its highest byte down, which in little-endian order is the last
        // of the four.
        for (std::size_t byte = 0; byte < 4; ++byte)
            code = code << 8 | static_cast<unsigned char>(bytes[at + (big_endian ? byte : 3 - byte)]);
        if (code > 0x10FFFF || is_surrogate(code))
            code = replacement_character;
        if (code >= first_beyond_bmp) {
            text += wchar_t(0xD800 | (code - first_beyond_bmp) >> 10);
            code = 0xDC00 | (code & 0x3FF);
        }
        text += wchar_t(code);
    }
    return text;
}

// Passes each unit on as it is, surrogates included. The halved size drops an odd byte at the end.
std::wstring from_utf16(std::string_view bytes, bool big_endian) {
    std::wstring text(bytes.size() / 2, L'\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto first = static_cast<unsigned char>(bytes[2 * i]), second = static_cast<unsigned char>(bytes[2 * i + 1]);
        text[i] = wchar_t(big_endian ? first << 8 | second : second << 8 | first);
    }
    return text;
}

std::string to_utf16(std::wstring_view text, bool big_endian) {
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (wchar_t unit : text) {
        char high = char(unit >> 8), low = char(unit & 0xFF);
        bytes += big_endian ? high : low;
        bytes += big_endian ? low : high;
    }
    return bytes;
}

decoded_text decode_text(std::string_view bytes) {
    text_form form = form_at_start(bytes);
    bytes.remove_prefix(mark_of(form).size());
    // Only the undecided case is tried as UTF-8, and after the mark is gone; a form that was
    // recognised stands.
    if (form.encoding == file_encoding::code_page && reads_as_utf8(bytes))
        form.encoding = file_encoding::utf8;
    std::wstring text = is_wide(form.encoding)                 ? from_wide_units(bytes, form.encoding)
                        : form.encoding == file_encoding::utf8 ? from_utf8(bytes)
                                                               : from_ansi(bytes);
    // Removes the character wherever it occurs, not just at the start, so it also disappears from
    // the middle of joined files.
    std::erase(text, byte_order_mark);
    return {std::move(text), form};
}

std::wstring decode_text_file(std::string_view bytes) {
    return decode_text(bytes).text;
}

std::string encode_text(std::wstring_view text, text_form form) {
    std::string bytes(mark_of(form));
    switch (form.encoding) {
    case file_encoding::code_page:
        return bytes + to_ansi(text);
    case file_encoding::utf8:
        return bytes + to_utf8(text);
    case file_encoding::utf16_le:
    case file_encoding::utf16_be:
        return bytes + to_utf16(text, form.encoding == file_encoding::utf16_be);
    case file_encoding::utf32_le:
    case file_encoding::utf32_be:
        // UTF-32 leaves the switch for the loop below, which joins each surrogate pair into one
        // code before writing its four bytes.
        break;
    }
    const bool big_endian = form.encoding == file_encoding::utf32_be;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        if (i + 1 < text.size() && IS_SURROGATE_PAIR(text[i], text[i + 1]))
            code = first_beyond_bmp + ((code & 0x3FF) << 10 | (text[++i] & 0x3FF));
        for (int byte = 0; byte < 4; ++byte)
            bytes += char(code >> 8 * (big_endian ? 3 - byte : byte) & 0xFF);
    }
    return bytes;
}

// Accepts CR LF, CR and LF, mixed too. A break at the very end starts no further line:
// "a\r\n\r\nb\n" gives "a", "" and "b". The lines are views into `text`.
std::vector<std::wstring_view> lines_of(std::wstring_view text) {
    std::vector<std::wstring_view> lines;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find_first_of(L"\r\n"), text.size());
        lines.push_back(text.substr(0, end));
        text.remove_prefix(std::min(end + (text.substr(end).starts_with(L"\r\n") ? 2 : 1), text.size()));
    }
    return lines;
}

std::string to_ansi(std::wstring_view text) {
    // UTF-8 as the system code page needs its own path: Windows does not accept the flag below for
    // it, and a unit can take three bytes where the buffer has two.
    if (GetACP() == CP_UTF8)
        return to_utf8(text);
    std::string bytes(text.size() * 2, '\0');
    // The flag keeps Windows from choosing similar-looking letters. What the code page lacks
    // becomes its default character, which `fits_ansi` then notices as a difference.
    bytes.resize(WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), int(text.size()), bytes.data(),
                                     int(bytes.size()), nullptr, nullptr));
    return bytes;
}

std::wstring from_ansi(std::string_view bytes) {
    std::wstring text(bytes.size(), L'\0');
    text.resize(MultiByteToWideChar(CP_ACP, 0, bytes.data(), int(bytes.size()), text.data(), int(text.size())));
    return text;
}

// Goes there and back: a character that the code page cannot hold returns as another one.
bool fits_ansi(std::wstring_view text) {
    return from_ansi(to_ansi(text)) == text;
}

bool equal_ignoring_case(std::wstring_view a, std::wstring_view b) {
    return std::ranges::equal(a, b, same_letter);
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, same_letter);
}

// A text shorter than the prefix is compared whole and fails on the length.
bool starts_with_ignoring_case(std::wstring_view text, std::wstring_view prefix) {
    return equal_ignoring_case(text.substr(0, prefix.size()), prefix);
}

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
    return equal_ignoring_case(text.substr(0, prefix.size()), prefix);
}

bool ends_with_ignoring_case(std::wstring_view text, std::wstring_view suffix) {
    return text.size() >= suffix.size() && equal_ignoring_case(text.substr(text.size() - suffix.size()), suffix);
}

bool contains_ignoring_case(std::wstring_view text, std::wstring_view part) {
    // The empty part is settled first, because a search for it returns an empty range, which would
    // look like no match.
    return part.empty() || !std::ranges::search(text, part, same_letter).empty();
}

int compare_ignoring_case(std::wstring_view a, std::wstring_view b) {
    auto [rest_a, rest_b] = std::ranges::mismatch(a, b, same_letter);
    // One text ended without a difference, so the shorter comes first: "ab" against "ABC" gives 0
    // - 1 = -1, and two texts that both ended give 0.
    if (rest_a == a.end() || rest_b == b.end())
        return (rest_a != a.end()) - (rest_b != b.end());
    return lower(*rest_a) - lower(*rest_b);
}

std::wstring lower_case(std::wstring_view text) {
    std::wstring result(text);
    for (wchar_t& letter : result)
        letter = lower(letter);
    return result;
}

std::wstring upper_case(std::wstring_view text) {
    std::wstring result(text);
    for (wchar_t& letter : result)
        if (letter >= L'a' && letter <= L'z')
            letter -= L'a' - L'A';
    return result;
}

std::wstring_view trimmed(std::wstring_view text, std::wstring_view blanks) {
    return trimmed_view(text, blanks);
}

std::string_view trimmed(std::string_view text, std::string_view blanks) {
    return trimmed_view(text, blanks);
}

std::vector<std::wstring_view> split(std::wstring_view text, wchar_t separator) {
    return split_view(text, separator);
}

std::vector<std::string_view> split(std::string_view text, char separator) {
    return split_view(text, separator);
}

std::wstring join(const std::vector<std::wstring>& parts, std::wstring_view separator) {
    std::wstring text;
    // The first part is known by its address, not by an empty result, so empty parts keep their
    // separators: "", "a" gives ",a" with a comma.
    for (const std::wstring& part : parts)
        text.append(&part == parts.data() ? std::wstring_view() : separator).append(part);
    return text;
}

// Goes on behind each replacement, so `to` may contain `from`. An empty `from` leaves the text as
// it is; searching for it would never advance.
std::wstring replace_all(std::wstring_view text, std::wstring_view from, std::wstring_view to) {
    std::wstring result;
    for (std::size_t found; !from.empty() && (found = text.find(from)) != text.npos;) {
        result.append(text.substr(0, found)).append(to);
        text.remove_prefix(found + from.size());
    }
    return result.append(text);
}

// Reads the number at the front and ignores what follows: "3.7" and "3 km" give 3. A number too
// large for int gives the nearest limit, and no number gives nothing.
std::optional<int> parse_int(std::wstring_view text) {
    std::string number = leading_number(text);
    int value = 0;
    std::errc error = std::from_chars(number.data(), number.data() + number.size(), value).ec;
    if (error == std::errc::result_out_of_range)
        return number.starts_with('-') ? INT_MIN : INT_MAX;
    return error == std::errc() ? std::optional(value) : std::nullopt;
}

// Unlike `parse_int`, gives nothing for a value out of range, such as "1e999".
std::optional<double> parse_double(std::wstring_view text) {
    std::string number = leading_number(text);
    double value = 0;
    std::errc error = std::from_chars(number.data(), number.data() + number.size(), value).ec;
    return error == std::errc() ? std::optional(value) : std::nullopt;
}

// The runtime library's own functions, because MinGW's swprintf reads "%s" as a narrow text.
std::wstring format_wide_arguments(const wchar_t* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    // A negative count reports a failure and becomes an empty text. The first pass uses up the
    // arguments, so they are started again for the second.
    std::wstring text(std::max(_vscwprintf(format, arguments), 0), L'\0');
    va_end(arguments);
    va_start(arguments, format);
    _vsnwprintf(text.data(), text.size(), format, arguments);
    va_end(arguments);
    return text;
}

// Works on bytes, so a character outside ASCII gives one escape for each byte of its encoding, and
// a space gives "%20".
std::wstring percent_encoded(std::string_view bytes) {
    constexpr char digits[] = "0123456789ABCDEF";
    std::wstring encoded;
    for (unsigned char c : bytes) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~')
            encoded += static_cast<wchar_t>(c);
        else
            encoded += {L'%', static_cast<wchar_t>(digits[c >> 4]), static_cast<wchar_t>(digits[c & 15])};
    }
    return encoded;
}

std::string base64_encoded(std::string_view bytes) {
    constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        const std::size_t left = std::min<std::size_t>(3, bytes.size() - at);
        std::uint32_t group = 0;
        for (std::size_t index = 0; index < 3; ++index)
            group = group << 8 | (index < left ? static_cast<unsigned char>(bytes[at + index]) : 0);
        // A group with `left` bytes gives `left` + 1 letters and is filled up with "=". The single
        // byte "M" makes the group 4D0000, whose first two six-bit values are 19 and 16: "TQ==".
        for (std::size_t index = 0; index < 4; ++index)
            out += index <= left ? alphabet[(group >> (18 - 6 * index)) & 63] : '=';
    }
    return out;
}
