/*
 * Cuts its own copy of the command line in place: the character that ends an argument becomes a
 * terminator, and the arguments are pointers into that copy, so text_ must not change after
 * parsing.
 */
#include "common/core/cmd_line.h"

#include <windows.h>

#include <string_view>

namespace {

constexpr std::wstring_view white_space = L" \t\n\v\f\r";

std::size_t find_closing_quote(std::wstring_view text, std::size_t start) {
    std::size_t quote = text.find(L'"', start);
    // For "a"b" c the quote before b is passed over, and the argument is a"b. Without a closing
    // quote npos ends the loop, and the argument runs to the end of the text.
    while (quote < text.size() - 1 && white_space.find(text[quote + 1]) == white_space.npos)
        quote = text.find(L'"', quote + 1);
    return quote;
}

} // namespace

cmd_line::cmd_line() : cmd_line(GetCommandLineW()) {}

cmd_line::cmd_line(const wchar_t* text) : text_(text) {
    parse_cmd_line();
}

cmd_line::~cmd_line() = default;

void cmd_line::parse_cmd_line() {
    std::size_t start = text_.find_first_not_of(white_space);
    while (start != text_.npos) {
        const bool quoted = text_[start] == L'"';
        if (quoted)
            ++start;
        arguments.push_back(text_.c_str() + start);
        const std::size_t end = quoted ? find_closing_quote(text_, start) : text_.find_first_of(white_space, start);
        if (end == text_.npos)
            return;
        text_[end] = L'\0';
        start = text_.find_first_not_of(white_space, end + 1);
    }
}
