/*
 * Splits a script into tokens that are views into it, so the script must outlive them. Separators
 * and quotes are compared with the unit as stored, so a unit marked as field data never acts as
 * syntax. Escapes are only stepped over while scanning and are resolved later by a separate call.
 * The parenthesis search works on the finished tokens, where quoted ones no longer count as
 * syntax.
 */
#include "common/tags/script/script_tokenizer.h"

#include "common/tags/script/script_exception.h"

#include <algorithm>

namespace {

constexpr char32_t quote = U'"';
constexpr char32_t escape = U'\\';

bool is_control_space(char32_t unit) {
    return unit >= U'\t' && unit <= U'\r';
}

bool is_blank_or_control(char32_t unit) {
    return unit <= U' ' || (unit >= 0x7f && unit <= 0x9f);
}

bool is_separator(char32_t unit) {
    return unit == U'(' || unit == U')' || unit == U',' || unit == U'$';
}

// A quote that is never closed makes a word of the rest of the text.
script_token scan_quoted(script_view text, std::size_t start) {
    std::size_t at = start;
    // Skipping two units keeps an escaped quote from closing the text. A backslash at the very end
    // moves the position past the end, hence the >= below.
    while (at < text.size() && text[at] != quote)
        at += text[at] == escape ? 2 : 1;
    if (at >= text.size())
        return {text.substr(start), text.size()};
    return {text.substr(start, at - start), at + 1, true};
}

script_token scan_token(script_view text, std::size_t start) {
    while (start < text.size() && is_control_space(text[start]))
        ++start;
    if (start < text.size() && text[start] == quote)
        return scan_quoted(text, start + 1);
    if (start < text.size() && is_separator(text[start]))
        return {text.substr(start, 1), start + 1};
    std::size_t end = start;
    // An opening quote also ends a word, so ab"c" makes two tokens.
    while (end < text.size() && !is_blank_or_control(text[end]) && !is_separator(text[end]) && text[end] != quote)
        ++end;
    return {text.substr(start, end - start), end};
}

} // namespace

std::vector<script_token> tokenize(script_view text) {
    constexpr std::size_t usual_token_count = 40;
    std::vector<script_token> tokens;
    tokens.reserve(usual_token_count);
    for (std::size_t at = 0; at < text.size();) {
        const script_token token = scan_token(text, at);
        // At a blank the scan returns an empty token that ends where it began. It is dropped, and
        // the step of at least one unit below keeps the loop moving. An empty quoted text has
        // moved on and is kept.
        if (token.end > at)
            tokens.push_back(token);
        at = std::max(token.end, at + 1);
    }
    return tokens;
}

std::optional<std::size_t> find_matching_paren(script_tokens tokens, std::size_t from) {
    std::size_t depth = 0;
    for (std::size_t at = from; at < tokens.size(); ++at) {
        // A ")" before the first "(" is ignored. In ) ( a ( b ) ) the depth goes 1, 2, 1, 0 and
        // the result is index 6.
        if (tokens[at].is(U'('))
            ++depth;
        else if (tokens[at].is(U')') && depth > 0 && --depth == 0)
            return at;
    }
    return std::nullopt;
}

script_string unescape_script_string(script_view text) {
    script_string result;
    result.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        // A lone backslash at the end has nothing to escape and is copied as it is.
        if (text[at] == escape && at + 1 < text.size()) {
            ++at;
            if (text[at] != quote && text[at] != escape)
                throw script_exception{script_error::syntax, script_string(U"Illegal escape sequence: \\") + text[at]};
        }
        result += text[at];
    }
    return result;
}
