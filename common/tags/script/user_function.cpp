/*
 * Expands a call of a user function by text substitution, before its arguments are evaluated. The
 * argument tokens are joined back into one text per argument, then the body is cut into tokens and
 * each parameter name is replaced by its argument's text. The result is again script text. Blanks
 * between tokens are not carried over.
 */
#include "common/tags/script/user_function.h"

#include <algorithm>

namespace {

// Restores the quotes, so that commas and parentheses inside stay plain text when the result is
// cut into tokens again.
script_string as_written(const script_token& token) {
    return token.quoted ? U'"' + script_string(token.text) + U'"' : script_string(token.text);
}

std::vector<script_string> collect_call_arguments(script_tokens tokens) {
    // No tokens mean no arguments, but a single comma means two empty ones.
    std::vector<script_string> arguments(tokens.empty() ? 0 : 1);
    int depth = 0;
    for (std::size_t at = 0; at < tokens.size(); ++at) {
        const script_token& token = tokens[at];
        // Only commas outside parentheses separate: $Left(x,2),b gives "$Left(x,2)" and "b".
        if (token.is(U',') && depth == 0) {
            arguments.emplace_back();
            continue;
        }
        arguments.back() += as_written(token);
        if (token.is(U'('))
            ++depth;
        else if (token.is(U')') && --depth == 0 && at + 1 < tokens.size() && !tokens[at + 1].is(U','))
            throw script_exception{script_error::syntax, script_string(tokens[at + 1].text)};
    }
    return arguments;
}

} // namespace

std::vector<script_view> formal_names(script_view params_text) {
    if (params_text.empty())
        return {};
    if (params_text.find(U',') == script_view::npos)
        return {params_text};
    std::vector<script_view> names;
    // The bound includes the end, so a trailing comma yields a last, empty name.
    for (std::size_t start = 0; start <= params_text.size();) {
        const std::size_t end = std::min(params_text.find(U',', start), params_text.size());
        names.push_back(trim_blanks(params_text.substr(start, end - start)));
        start = end + 1;
    }
    return names;
}

script_string expand_user_function(const script_function& function, script_tokens argument_tokens) {
    const std::vector<script_view> names = formal_names(function.params_text);
    const std::vector<script_string> arguments = collect_call_arguments(argument_tokens);
    // Must precede the substitution, which uses a name's position as an index into the arguments.
    if (arguments.size() != names.size())
        throw function.wrong_count();

    script_string expansion;
    for (const script_token& token : tokenize(function.body_text)) {
        if (token.is(U'$'))
            continue;
        // Names must match exactly, including case, and a quoted token is never taken for a
        // parameter.
        const auto name = token.quoted ? names.end() : std::ranges::find(names, token.text);
        expansion += name == names.end() ? as_written(token) : arguments[name - names.begin()];
    }
    return expansion;
}
