// Cuts a script into words, quoted texts and the syntax characters ( ) , $.
#pragma once

#include "common/tags/script/script_string.h"

#include <optional>
#include <span>
#include <vector>

struct script_token {
    // A view into the script. Of a quoted token: what stands between the quotes, escapes unresolved.
    script_view text;
    // Where the next token's scan begins.
    std::size_t end = 0;
    bool quoted = false;

    bool is(char32_t syntax) const { return !quoted && text.size() == 1 && text.front() == syntax; }
};

using script_tokens = std::span<const script_token>;

std::vector<script_token> tokenize(script_view text);

// The index of the ")" that closes the first "(" at or after `from`.
std::optional<std::size_t> find_matching_paren(script_tokens tokens, std::size_t from);

// Resolves the escapes of a quoted token; throws on any but \" and \\.
script_string unescape_script_string(script_view text);
