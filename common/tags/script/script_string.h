// The text type of the title-format script.
//
// Each element holds one UTF-16 unit and, above it, a mark that the unit came from a track's field. The mark follows
// the unit through every cut and join. A marked unit equals no syntax character, so a tag is never run as script,
// however often the text is evaluated.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

using script_string = std::u32string;
using script_view = std::u32string_view;

constexpr char32_t data_mark = 0x10000;

constexpr bool is_data(char32_t unit) {
    return (unit & data_mark) != 0;
}

constexpr wchar_t plain(char32_t unit) {
    return static_cast<wchar_t>(unit & ~data_mark);
}

constexpr bool is_digit(char32_t unit) {
    return plain(unit) >= L'0' && plain(unit) <= L'9';
}

// Only the letters A to Z have a case.
constexpr char32_t upper_unit(char32_t unit) {
    return plain(unit) >= L'a' && plain(unit) <= L'z' ? unit - (U'a' - U'A') : unit;
}

constexpr char32_t lower_unit(char32_t unit) {
    return plain(unit) >= L'A' && plain(unit) <= L'Z' ? unit + (U'a' - U'A') : unit;
}

script_string script_from_source(std::wstring_view text);
script_string script_from_data(std::wstring_view text);
script_string script_from_integer(long long value);
std::wstring plain_text(script_view text);

script_string make_upper(script_string text);
script_string make_lower(script_string text);
bool equal_no_case(script_view a, script_view b);
// Without leading and trailing blanks and tabs.
script_view trim_blanks(script_view text);

// Searches ignore case and go from left to right. An empty pattern is found at once and replaces nothing.
std::size_t find_no_case(script_view text, script_view pattern);
script_string replace_all(script_view source, script_view pattern, script_view replacement);
// As replace_all, but blind to units that came from a field.
script_string replace_all_in_source(script_view source, script_view pattern, script_view replacement);

// Digits and points, after an optional minus. The empty text is a number too.
bool is_number(script_view text);
// The number that the text begins with, or 0.
double numeric_value(script_view text);
int integer_value(script_view text);
bool is_true(script_view text);
