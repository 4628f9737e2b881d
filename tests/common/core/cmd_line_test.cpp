/*
 * Checks how cmd_line splits a command line into arguments.
 */
#include "common/core/cmd_line.h"

#include <gtest/gtest.h>

TEST(cmd_line, splits_at_white_space_outside_quotes) {
    // A closing quote counts only before white space or the end, so "a"b c" gives a"b c; a
    // backslash does not escape it, and an unclosed quote runs to the end.
    const std::pair<const wchar_t*, std::vector<std::wstring>> cases[] = {
        {LR"("C:\a b\p.exe" /add "D:\내 음악\")", {LR"(C:\a b\p.exe)", L"/add", LR"(D:\내 음악\)"}},
        {L"  a \t\r\n b  ", {L"a", L"b"}},
        {LR"("a"b c" d"e "" "open end)", {LR"(a"b c)", LR"(d"e)", L"", L"open end"}},
        {L"\"", {L""}},
        {L" ", {}},
    };
    for (const auto& [text, expected] : cases) {
        const cmd_line line(text);
        EXPECT_EQ(std::vector<std::wstring>(line.arguments.begin(), line.arguments.end()), expected);
    }
}
