/*
 * Checks the fixed conversions between UTF-16, UTF-8 and the ANSI code page, then iconv_charset
 * with named character sets. The ANSI cases hold only where the code page is 949.
 */
#include <gtest/gtest.h>

#include "common/core/iconv_charset.h"
#include "common/core/text.h"
#include "common/core/utf.h"

TEST(utf, converts_between_the_code_page_and_unicode) {
    EXPECT_STREQ(utf::utf16_to_utf8(L"é한😀").value(), "\xC3\xA9\xED\x95\x9C\xF0\x9F\x98\x80");
    // The last six bytes are the surrogates D83D and DE00 encoded one by one; they join into the
    // same character.
    EXPECT_STREQ(utf::utf8_to_utf16("\xF0\x9F\x98\x80\xED\xA0\xBD\xED\xB8\x80").wvalue(), L"😀😀");
    EXPECT_STREQ(utf::ansi_to_utf8("\xC7\xD1").value(), "한");
    EXPECT_STREQ(utf::utf8_to_ansi("한ก").value(), "\xC7\xD1?");
    EXPECT_TRUE(utf::ansi_to_utf16(nullptr) == L"");
    EXPECT_TRUE(utf::utf16_to_ansi(nullptr) == "");
}

TEST(iconv_charset, converts_whole_texts_and_marks_invalid_bytes) {
    // An invalid byte becomes "?", while a lead byte cut off at the end, like the last \xB1,
    // vanishes. In ISO-2022-KR the shift state must outlast the bad byte, or the second GQ would
    // read as letters.
    const struct {
        const char* charset;
        std::string text;
        std::string expected;
    } cases[] = {
        {"CP949", "\xC7\xD1", "한"},
        {"CP949", "a\xFF\xC7\xD1\xB1", "a?한"},
        {"CP949", "", ""},
        {"CP1258", "Viet", "Viet"},
        {"CP1258", "a\x81z", "a?z"},
        {"ISO-2022-KR", "\x1B$)C\x0EGQ\xFFGQ", "한?한"},
        {"ISO-8859-1", std::string(1000, '\xE9'), to_utf8(std::wstring(1000, L'é'))},
    };
    iconv_charset converter;
    for (const auto& [charset, text, expected] : cases) {
        stringx result = "stale";
        ASSERT_TRUE(converter.set_charset(charset, "UTF-8"));
        converter.convert(text.c_str(), result);
        EXPECT_EQ(result.str(), expected) << charset;
    }

    stringx untouched = "before";
    EXPECT_FALSE(converter.set_charset("no such set", "UTF-8"));
    converter.convert("text", untouched);
    EXPECT_STREQ(untouched.value(), "before");
}
