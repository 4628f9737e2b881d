// Texts that the session's parts compare and build alike: library file names and the names of recorded files.
#pragma once

#include <algorithm>
#include <cwctype>
#include <string>
#include <string_view>

// The part of a path after its last "\".
inline std::wstring file_name_of(std::wstring_view path) {
    const auto slash = path.find_last_of(L'\\');
    return std::wstring(slash == std::wstring_view::npos ? path : path.substr(slash + 1));
}

inline bool same_text(std::wstring_view first, std::wstring_view second) {
    return first.size() == second.size() &&
           std::equal(first.begin(), first.end(), second.begin(),
                      [](wchar_t a, wchar_t b) { return std::towlower(a) == std::towlower(b); });
}

// A file name from one of the rules of the "file" settings and the local time, such as "녹음 9시 5분 3초" for the
// time rule and the word "녹음"; any other rule is the name itself.
std::wstring name_by_rule(const std::wstring& rule, const wchar_t* word);
