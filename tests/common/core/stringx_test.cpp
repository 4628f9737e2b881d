#include "common/core/stringx.h"

#include <gtest/gtest.h>

TEST(stringx, assignment_leaves_the_other_side_and_copies_drop_it) {
    stringx text = L"wide";
    text = "narrow";
    EXPECT_EQ(text.encoding(), stringx::ASCII);
    EXPECT_STREQ(text.wvalue(), L"wide");
    EXPECT_TRUE(text == "narrow");
    EXPECT_FALSE(text == L"wide");
    EXPECT_STREQ(stringx(text).wvalue(), L"");

    text.empty();
    EXPECT_TRUE(text == L"");
    EXPECT_STREQ(text.value(), "narrow");
    EXPECT_TRUE(stringx(static_cast<const char*>(nullptr)) == "");
}

TEST(stringx, ranges_outside_the_text_give_all_of_it) {
    const stringx text = L"abcdef";
    const std::pair<stringx, const wchar_t*> cases[] = {
        {text.substring(2, 4), L"cd"},     {text.substring(2, 2), L""},     {text.substring(2, 10), L"abcdef"},
        {text.mid(6), L"abcdef"},          {text.mid(1, 2), L"bc"},         {text.mid(1, INT_MAX), L"abcdef"},
        {text.right(0), L"abcdef"},        {text.right(2), L"ef"},          {text.left(0), L""},
        {stringx(text, 2, 4), L"cde"},     {stringx(text, 2, 10), L"cdef"}, {stringx(text, 5, 2), L"abc"},
        {stringx(text, 0, -1), L""},       {text.remove(1, 2), L"adef"},    {text.remove(2, 6), L"abcdef"},
        {text.insert(L"X", 9), L"abcdef"},
    };
    for (const auto& [result, expected] : cases)
        EXPECT_STREQ(result.wvalue(), expected);
    EXPECT_STREQ(stringx("abcdef").left(0).value(), "abcdef");
}

TEST(stringx, edits) {
    const std::pair<stringx, const wchar_t*> cases[] = {
        {stringx(L"abcd").insert(L"XY", 2), L"abXYcd"}, {stringx(L"abcde").replace(L"XYZ", 4), L"abcdXYZ"},
        {stringx(L"aaa").replace(L"aa", L"b"), L"ba"},  {stringx(L"aaa").replace(L"", L"b"), L"aaa"},
        {stringx(L" \t\ra b\n ").trim(), L"\ra b\n"},   {stringx(L"hello wORLD.foo").capitalize(), L"Hello World.Foo"},
        {stringx(L"aé한Z").upper(), L"Aé한Z"},          {stringx(L"aB1").invert().reverse(), L"1bA"},
        {stringx(L"wide") + "narrow", L"wide"},
    };
    for (const auto& [result, expected] : cases)
        EXPECT_STREQ(result.wvalue(), expected);
}

TEST(stringx, searches_and_compares) {
    const stringx text = L"a.b.c";
    EXPECT_EQ(text.indexof(L'.', 2), 3);
    EXPECT_EQ(text.indexof(L""), -1);
    EXPECT_EQ(text.last_indexof(L".", 3), 3);
    EXPECT_EQ(text.last_indexof(L".", 4), -1);
    EXPECT_EQ(text.last_indexof(L"a"), 0);
    EXPECT_TRUE(text.ends_with(L"B.C", true));
    EXPECT_FALSE(text.ends_with(L"B.C", false));
    EXPECT_FALSE(text.starts_with(L"a.b.c.", false));
    stringx formerly_narrow = "ABCDEF";
    formerly_narrow = L"xyz";
    EXPECT_TRUE(stringx("abc").equals_ignore_case(formerly_narrow));
    EXPECT_FALSE(stringx("abd").equals(formerly_narrow));
    EXPECT_TRUE(stringx(L"B") < stringx(L"a"));
    EXPECT_TRUE(stringx("\xB0") > stringx("z"));
}

TEST(stringx, lends_its_buffer_and_formats_within_a_limit) {
    stringx text = L"hello";
    EXPECT_EQ(text.get_buffer(3), nullptr);
    wcscat(static_cast<wchar_t*>(text.get_buffer(10)), L"12");
    text += L"3";
    text.release_buffer(-1);
    EXPECT_STREQ(text.wvalue(), L"hello123");

    text.format(L"%s %.1f", L"한", 2.5);
    EXPECT_STREQ(text.wvalue(), L"한 2.5");
    text.format("%s", std::string(9000, 'x').c_str());
    EXPECT_EQ(text.length(), 8096);
}
