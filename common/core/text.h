// Everyday operations on text. Letter case is folded for ASCII letters only.
#pragma once

#include "common/export.h"

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// Writes standard UTF-8; a lone surrogate becomes U+FFFD.
VUMO_API std::string to_utf8(std::wstring_view text);
// Also reads surrogate pairs stored as two three-byte sequences; a byte that fits no sequence becomes U+FFFD.
VUMO_API std::wstring from_utf8(std::string_view bytes);
VUMO_API bool is_valid_utf8(std::string_view bytes);
// For text files without a byte-order mark: true when they hold non-ASCII bytes and all are valid UTF-8, which text in
// the Korean code page practically never is. Plain ASCII reads alike either way and stays with the code page.
VUMO_API bool reads_as_utf8(std::string_view bytes);
inline constexpr std::string_view utf8_bom = "\xEF\xBB\xBF";

// How a text file is stored. A byte-order mark says so; without one, zero bytes show UTF-16 or UTF-32 and the byte
// order, and otherwise text whose non-ASCII bytes are all valid UTF-8 is UTF-8, the rest the system's code page. Every
// list and sheet that the player reads is told this way.
enum class file_encoding { code_page, utf8, utf16_le, utf16_be, utf32_le, utf32_be };
struct text_form {
    file_encoding encoding = file_encoding::code_page;
    bool marked = false;
    friend bool operator==(const text_form&, const text_form&) = default;
};
// From the first bytes of a file. Text of one byte a character reads as the code page here, since only all of it can
// show that it is UTF-8.
VUMO_API text_form form_at_start(std::string_view bytes);
VUMO_API bool is_wide(file_encoding encoding);
// In bytes: 1 for the narrow encodings.
VUMO_API std::size_t unit_size(file_encoding encoding);
// The bytes of the form's mark; empty when it has none.
VUMO_API std::string_view mark_of(text_form form);
// The whole units of UTF-16 or UTF-32 text; a piece of a unit at the end is dropped.
VUMO_API std::wstring from_wide_units(std::string_view bytes, file_encoding encoding);
// Two bytes a code unit; an odd last byte is dropped.
VUMO_API std::wstring from_utf16(std::string_view bytes, bool big_endian);
VUMO_API std::string to_utf16(std::wstring_view text, bool big_endian);

struct decoded_text {
    std::wstring text;
    text_form form;
};
// A mark in the middle of the text, where a list was joined from others, is no character of it and is left out.
VUMO_API decoded_text decode_text(std::string_view bytes);
VUMO_API std::wstring decode_text_file(std::string_view bytes);
// The text in a form, with its mark.
VUMO_API std::string encode_text(std::wstring_view text, text_form form);
// Split at CR LF, LF and CR alike, as files from any system end their lines. No empty last line.
VUMO_API std::vector<std::wstring_view> lines_of(std::wstring_view text);

// The system's code page. What it cannot hold becomes "?", never a look-alike.
VUMO_API std::string to_ansi(std::wstring_view text);
VUMO_API std::wstring from_ansi(std::string_view bytes);
VUMO_API bool fits_ansi(std::wstring_view text);

VUMO_API bool equal_ignoring_case(std::wstring_view a, std::wstring_view b);
VUMO_API bool equal_ignoring_case(std::string_view a, std::string_view b);
VUMO_API bool starts_with_ignoring_case(std::wstring_view text, std::wstring_view prefix);
VUMO_API bool starts_with_ignoring_case(std::string_view text, std::string_view prefix);
VUMO_API bool ends_with_ignoring_case(std::wstring_view text, std::wstring_view suffix);
VUMO_API bool contains_ignoring_case(std::wstring_view text, std::wstring_view part);
// Negative, 0 or positive, by the code units of the lower-case texts.
VUMO_API int compare_ignoring_case(std::wstring_view a, std::wstring_view b);
VUMO_API std::wstring lower_case(std::wstring_view text);
VUMO_API std::wstring upper_case(std::wstring_view text);

// The results of these are views into their argument.
VUMO_API std::wstring_view trimmed(std::wstring_view text, std::wstring_view blanks = L" \t\r\n");
VUMO_API std::string_view trimmed(std::string_view text, std::string_view blanks = " \t\r\n");
// Keeps empty parts; an empty text has no parts.
VUMO_API std::vector<std::wstring_view> split(std::wstring_view text, wchar_t separator);
VUMO_API std::vector<std::string_view> split(std::string_view text, char separator);

VUMO_API std::wstring join(const std::vector<std::wstring>& parts, std::wstring_view separator);
// For a value in an address: every byte but letters, digits and "-._~" becomes "%XX".
VUMO_API std::wstring percent_encoded(std::string_view bytes);
// The standard base 64 alphabet, padded with "=", as HTTP's basic authorization takes it.
VUMO_API std::string base64_encoded(std::string_view bytes);
VUMO_API std::wstring replace_all(std::wstring_view text, std::wstring_view from, std::wstring_view to);

// The decimal number at the start of the text, after any blanks: "3/12" is 3. Empty when there is none; "inf" and
// "nan" are no numbers. An integer beyond the range of int saturates.
VUMO_API std::optional<int> parse_int(std::wstring_view text);
VUMO_API std::optional<double> parse_double(std::wstring_view text);

// For texts from a component that may be null.
inline const wchar_t* or_empty(const wchar_t* text) {
    return text ? text : L"";
}

VUMO_API std::wstring format_wide_arguments(const wchar_t* format, ...);

// printf into a text of any length. "%s" takes a wide text or a std::wstring, "%hs" a narrow text.
template <class... Arguments>
std::wstring format_wide(const wchar_t* format, const Arguments&... arguments) {
    [[maybe_unused]] auto plain = []<class Argument>(const Argument& argument) {
        if constexpr (std::is_same_v<Argument, std::wstring>) {
            return argument.c_str();
        } else {
            static_assert(std::is_scalar_v<std::decay_t<Argument>>, "printf cannot read this type");
            return argument;
        }
    };
    return format_wide_arguments(format, plain(arguments)...);
}
