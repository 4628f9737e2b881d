/*
 * Converts, compares, searches and reads numbers from script texts whose units may carry the data
 * mark. The public functions differ mainly in the unit mapping they apply first: one that drops
 * the mark lets field text match script text, one that keeps it holds them apart. Mappings work
 * unit for unit, so a position in a mapped copy is also valid in the original.
 */
#include "common/tags/script/script_string.h"

#include "common/tags/script/script_exception.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>

namespace {

using unit_mapping = char32_t (*)(char32_t);

// Drops the mark as well as the case, so a marked "a" equals a plain "A".
char32_t folded_unit(char32_t unit) {
    return upper_unit(plain(unit));
}

script_string mapped(script_string text, unit_mapping mapping) {
    std::ranges::transform(text, text.begin(), mapping);
    return text;
}

// The start must not lie beyond the end of the text, because the long-pattern branch forms an
// iterator from it.
std::size_t find_exact(script_view text, script_view pattern, std::size_t from) {
    // The plain search is the faster one for real patterns, but takes quadratic time on contrived ones.
    constexpr std::size_t long_pattern = 64;
    if (pattern.size() < long_pattern)
        return text.find(pattern, from);
    auto found =
        std::search(text.begin() + from, text.end(), std::boyer_moore_searcher(pattern.begin(), pattern.end()));
    return found == text.end() ? script_view::npos : found - text.begin();
}

script_string replace_matches(script_view source, script_view pattern, script_view replacement, unit_mapping fold) {
    // An empty pattern would match at the same place forever, since the search would not advance.
    if (pattern.empty())
        return script_string(source);
    const script_string haystack = mapped(script_string(source), fold);
    const script_string needle = mapped(script_string(pattern), fold);
    script_string result;
    std::size_t done = 0;
    // Replacing "x" by "--" in "aXbx" finds matches at 1 and 3 and gives "a--b--". Each search
    // resumes behind the match in the source, so inserted text is never searched and replacing "a"
    // by "aa" ends.
    for (std::size_t at; (at = find_exact(haystack, needle, done)) != script_view::npos; done = at + needle.size()) {
        result.append(source.substr(done, at - done)).append(replacement);
        // Checked after each match, so a growing result stops early instead of filling memory
        // first.
        check_text_length(result.size());
    }
    return result.append(source.substr(done));
}

// The leading units that may belong to a decimal number, so that "inf", "nan" and hexadecimal are never seen.
std::string decimal_prefix(script_view text) {
    constexpr std::wstring_view allowed = L" \t\n\v\f\r+-.0123456789eE";
    std::string prefix;
    for (char32_t unit : text) {
        if (allowed.find(plain(unit)) == std::wstring_view::npos)
            break;
        // The narrowing loses nothing, as each allowed unit is ASCII.
        prefix += static_cast<char>(plain(unit));
    }
    return prefix;
}

} // namespace

script_string script_from_source(std::wstring_view text) {
    return {text.begin(), text.end()};
}

script_string script_from_data(std::wstring_view text) {
    return mapped(script_from_source(text), [](char32_t unit) -> char32_t { return unit | data_mark; });
}

script_string script_from_integer(long long value) {
    const std::string digits = std::to_string(value);
    return {digits.begin(), digits.end()};
}

std::wstring plain_text(script_view text) {
    std::wstring result(text.size(), L'\0');
    std::ranges::transform(text, result.begin(), plain);
    return result;
}

script_string make_upper(script_string text) {
    return mapped(std::move(text), upper_unit);
}

script_string make_lower(script_string text) {
    return mapped(std::move(text), lower_unit);
}

bool equal_no_case(script_view a, script_view b) {
    return std::ranges::equal(a, b, {}, folded_unit, folded_unit);
}

script_view trim_blanks(script_view text) {
    const auto is_blank = [](char32_t unit) { return plain(unit) == L' ' || plain(unit) == L'\t'; };
    while (!text.empty() && is_blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::size_t find_no_case(script_view text, script_view pattern) {
    return find_exact(mapped(script_string(text), folded_unit), mapped(script_string(pattern), folded_unit), 0);
}

script_string replace_all(script_view source, script_view pattern, script_view replacement) {
    return replace_matches(source, pattern, replacement, folded_unit);
}

script_string replace_all_in_source(script_view source, script_view pattern, script_view replacement) {
    // This mapping keeps the mark, so a marked unit cannot equal an unmarked one in the pattern.
    return replace_matches(source, pattern, replacement, upper_unit);
}

bool is_number(script_view text) {
    if (!text.empty() && plain(text.front()) == L'-')
        text.remove_prefix(1);
    // Only the kinds of characters are tested: "-", "." and "1.2.3" pass as well.
    return std::ranges::all_of(text, [](char32_t unit) { return is_digit(unit) || plain(unit) == L'.'; });
}

double numeric_value(script_view text) {
    // Reads as far as the number goes: "12abc" gives 12, "1e3" gives 1000, and a text without a
    // number gives 0.
    return std::strtod(decimal_prefix(text).c_str(), nullptr);
}

int integer_value(script_view text) {
    // Stops at a point or exponent, so "2.9" gives 2 and "1e3" gives 1. Values too large for an
    // int are held at its limits: "3000000000" gives 2147483647.
    return static_cast<int>(
        std::clamp<long long>(std::strtoll(decimal_prefix(text).c_str(), nullptr, 10), INT_MIN, INT_MAX));
}

bool is_true(script_view text) {
    // A text that is no number counts as true: "abc" is true, while "", "-" and "0.0" are false.
    return !text.empty() && (!is_number(text) || numeric_value(text) != 0);
}
