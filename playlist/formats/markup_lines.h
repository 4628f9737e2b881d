// For WPL and ASX, which are scanned line by line: too many such files are not well-formed XML for a parser to serve.
#pragma once

#include <string>
#include <string_view>

// What precedes the first `end`; all of the text when there is none.
std::wstring_view text_before(std::wstring_view text, std::wstring_view end);

// Resolves XML's five named references and its numeric ones. Any other "&" stands for itself.
std::wstring resolve_references(std::wstring_view text);
