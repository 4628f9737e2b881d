#include "common/core/paths.h"
#include "common/core/text.h"

#include <climits>
#include <gmock/gmock.h>

using testing::ElementsAre;

TEST(text, writes_standard_utf8_and_reads_both_forms_of_a_surrogate_pair) {
    EXPECT_EQ(to_utf8(L"aé한🎵"), "a\xC3\xA9\xED\x95\x9C\xF0\x9F\x8E\xB5");
    EXPECT_EQ(to_utf8(std::wstring(1, 0xD83C)), "\xEF\xBF\xBD");
    EXPECT_EQ(from_utf8("a\xC3\xA9\xED\x95\x9C\xF0\x9F\x8E\xB5"), L"aé한🎵");
    EXPECT_EQ(from_utf8("\xED\xA0\xBC\xED\xBE\xB5"), L"🎵");
}

TEST(text, malformed_utf8_is_marked_and_swallows_nothing) {
    for (std::string bytes : {"\x80", "\xC0\xAF", "\xED\x95", "\xF4\x90\x80\x80", "\xFF"}) {
        EXPECT_FALSE(is_valid_utf8(bytes));
        EXPECT_EQ(from_utf8(bytes + "<"), std::wstring(bytes.size(), 0xFFFD) + L"<");
    }
}

TEST(text, reads_the_decimal_number_at_the_start) {
    EXPECT_EQ(parse_int(L" +3/12"), 3);
    EXPECT_EQ(parse_int(L"-99999999999"), INT_MIN);
    EXPECT_EQ(parse_double(L"-6.5 dB"), -6.5);
    EXPECT_EQ(parse_double(L"0x10"), 0);
    for (const wchar_t* text : {L"", L"Nancy", L"inf", L"+-1", L"1e999"})
        EXPECT_EQ(parse_double(text), std::nullopt) << text;
}

TEST(text, formats_wide_texts_of_any_length) {
    std::wstring long_text(10'000, L'한');
    EXPECT_EQ(format_wide(L"%s|%s|%hs|%02d|%lld", long_text, L"글", "a", 7, 1LL << 40),
              long_text + L"|글|a|07|1099511627776");
}

TEST(text, splitting_keeps_empty_parts) {
    EXPECT_THAT(split(L",a,,b,", L','), ElementsAre(L"", L"a", L"", L"b", L""));
    EXPECT_THAT(split(L"", L','), ElementsAre());
}

TEST(text, splits_lines_at_every_kind_of_line_end) {
    EXPECT_THAT(lines_of(L"a\r\nb\rc\n\nd\r\r\n"), ElementsAre(L"a", L"b", L"c", L"", L"d", L""));
}

// The bytes of UTF-16 are as Python's codecs write them.
TEST(text, a_file_shows_its_encoding_by_its_mark_or_by_where_its_zero_bytes_fall) {
    const struct {
        std::string bytes;
        text_form form;
    } cases[] = {
        {"\xEF\xBB\xBF"
         "a",
         {file_encoding::utf8, true}},
        {std::string("\xFF\xFE\0\0a\0\0\0", 8), {file_encoding::utf32_le, true}},
        {std::string("\xFF\xFE"
                     "a\0",
                     4),
         {file_encoding::utf16_le, true}},
        {std::string("\xFE\xFF\0a", 4), {file_encoding::utf16_be, true}},
        {std::string("C\0:\0\\\0\x5C\xD5.\0m\0p\0\x33\0", 16), {file_encoding::utf16_le, false}},
        {std::string("\0C\0:\0\\\xD5\x5C\0.\0m\0p\0\x33", 16), {file_encoding::utf16_be, false}},
        {std::string("\0\0\xFE\xFF\0\0\0a", 8), {file_encoding::utf32_be, true}},
        {std::string("C\0\0\0:\0\0\0\x5C\xD5\0\0.\0\0\0m\0\0\0", 20), {file_encoding::utf32_le, false}},
        {std::string("\0\0\0C\0\0\0:\0\0\xD5\x5C\0\0\0.\0\0\0m", 20), {file_encoding::utf32_be, false}},
        {"C:\\\xC7\xD1.mp3", {}},
        // Damaged text in the code page, not UTF-16.
        {std::string("C:\\music\\a\0b.mp3\r\nC:\\music\\c.mp3\r\n", 34), {}},
        {"", {}},
    };
    for (const auto& [bytes, form] : cases)
        EXPECT_TRUE(form_at_start(bytes) == form) << testing::PrintToString(bytes);
    EXPECT_EQ(decode_text_file(std::string("C\0:\0\\\0\x5C\xD5.\0m\0p\0\x33\0", 16)), L"C:\\한.mp3");
    EXPECT_EQ(decode_text_file(std::string("\0\0\0C\0\0\0:\0\0\xD5\x5C\0\0\0.\0\0\0m", 20)), L"C:한.m");
}

TEST(text, a_mark_in_the_middle_of_a_text_is_no_character_of_it) {
    EXPECT_EQ(decode_text_file("a\r\n\xEF\xBB\xBF#EXTINF:1,b\r\n"), L"a\r\n#EXTINF:1,b\r\n");
    EXPECT_EQ(decode_text_file(encode_text(L"a\n\xFEFF"
                                           L"b",
                                           {file_encoding::utf32_be, true})),
              L"a\nb");
}

TEST(paths, a_dot_in_a_folder_is_no_extension) {
    EXPECT_EQ(extension_of(L"C:\\vol.1\\song"), L"");
    EXPECT_TRUE(has_extension(L"a.mp3|C:\\vol.1\\album.ZIP", {L"rar", L"zip"}));
    EXPECT_EQ(join_path(folder_of(L"C:\\song.mp3"), L"other.mp3"), L"C:\\other.mp3");
}
