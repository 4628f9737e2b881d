/*
 * Checks byte_reader's reads in both byte orders, and that a failed read returns zero or empty
 * text and leaves the reader failed.
 */
#include "common/core/byte_reader.h"

#include <gtest/gtest.h>

using namespace std::literals;

TEST(byte_reader, reads_numbers_and_texts) {
    byte_reader in("TAG\x01\x02\x01\x02\x83\xFF\0\0\0\0\0\0\x80name\0rest"sv);
    EXPECT_FALSE(in.skip_magic("TAP"));
    // Matches only if the failed attempt above consumed nothing.
    EXPECT_TRUE(in.skip_magic("TAG"));
    EXPECT_EQ(in.u16_le(), 0x0201);
    EXPECT_EQ(in.u24_be(), 0x010283u);
    EXPECT_EQ(in.u64_le(), 0x80000000000000FFu);
    EXPECT_EQ(in.terminated_text(), "name");
    EXPECT_EQ(in.text(4), "rest");
    EXPECT_TRUE(in.ok() && in.at_end());
}

TEST(byte_reader, an_overrun_yields_nothing_and_is_final) {
    byte_reader in("\x01\x02\x03\x04"sv);
    byte_reader part = in.sub_reader(2);
    EXPECT_EQ(part.u24_le(), 0u);
    EXPECT_FALSE(part.ok());
    // The part's overrun stays its own; the parent fails only through its own oversized request
    // below.
    EXPECT_TRUE(in.ok());

    EXPECT_FALSE(in.sub_reader(UINT64_MAX).ok());
    EXPECT_FALSE(in.seek(0));
    EXPECT_EQ(in.u8(), 0);

    byte_reader unterminated("name"sv);
    EXPECT_EQ(unterminated.terminated_text(), "");
    EXPECT_FALSE(unterminated.ok());
}
