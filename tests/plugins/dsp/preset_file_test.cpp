/*
 * Checks the preset store: values in tenths of a decibel inside XML, found by name. An added
 * preset is written to disk at once, since a second object on the same path reads it. The number
 * given to the constructor counts the preamplifier and the bands.
 */
#include "shared/equalizer/preset_file.h"
#include "tests/kit/files.h"
#include "tests/kit/judges.h"

#include <gtest/gtest.h>

namespace {

using names = std::vector<std::wstring>;

TEST(preset_file, keeps_tenths_of_a_decibel_under_any_name) {
    const std::wstring path = kit::temp_path(L"프리셋.xml");
    const preset_file file(path, 3);
    ASSERT_TRUE(file.add(L"록 & <Roll>", band_values{2.55, -2.5, 0.25}));
    ASSERT_TRUE(file.add(L"Jazz", band_values{1, 2, 3}));
    // Names differ by more than case, so this one is taken and Jazz keeps its values.
    EXPECT_FALSE(file.add(L"JAZZ", band_values{4, 5, 6}));

    // Further digits are dropped, not rounded: 2.55 is stored as 25 and 0.25 as 2, which load as
    // 2.5 and 0.2.
    EXPECT_EQ(kit::xmllint::xpath(path, "concat(/equalizer/name[1]/text(), '|', //preamp, '|', //eq1, '|', //eq2)"),
              "록 & <Roll>|25|-25|2");
    EXPECT_EQ(file.names(), (names{L"록 & <Roll>", L"Jazz"}));
    EXPECT_EQ(file.load(L"록 & <roll>"), (band_values{2.5, -2.5, 0.2}));
    // A wider reader fills the absent bands with 0, and a narrower one ignores the surplus.
    EXPECT_EQ(preset_file(path, 4).load(L"Jazz"), (band_values{1, 2, 3, 0}));
    EXPECT_EQ(preset_file(path, 2).load(L"Jazz"), (band_values{1, 2}));
}

TEST(preset_file, a_name_is_never_mistaken_for_a_value) {
    const preset_file file(kit::temp_path(L"presets.xml"), 3);
    ASSERT_TRUE(file.add(L"first", band_values{0, 1, 2}));
    ASSERT_TRUE(file.add(L"0", band_values{3, 4, 5}));
    EXPECT_EQ(file.load(L"0"), (band_values{3, 4, 5}));
    // 10 is how the 1 dB band of the first preset is stored, yet no preset has that name.
    EXPECT_EQ(file.load(L"10"), std::nullopt);

    EXPECT_TRUE(file.remove(L"0"));
    EXPECT_EQ(file.names(), names{L"first"});
    EXPECT_EQ(file.load(L"first"), (band_values{0, 1, 2}));
}

TEST(preset_file, one_that_does_not_parse_is_set_aside) {
    const std::string damaged = "<equalizer><name>old<preamp>10</pre";
    const std::wstring path = kit::temp_file(L"presets.xml", damaged);
    const preset_file file(path, 2);
    EXPECT_EQ(file.names(), names{});
    EXPECT_EQ(file.load_single(), std::nullopt);
    // Removing must not rewrite a file that cannot be read; adding moves it to .broken first.
    file.remove(L"old");
    EXPECT_EQ(kit::read_file(path), damaged);

    ASSERT_TRUE(file.add(L"new", band_values{1, 2}));
    EXPECT_EQ(file.names(), names{L"new"});
    EXPECT_EQ(kit::read_file(path + L".broken"), damaged);
}

TEST(preset_file, a_single_preset_replaces_the_file_and_takes_its_name) {
    const preset_file file(kit::temp_path(L"my.set.veq"), 2);
    ASSERT_TRUE(file.save_single(band_values{1, 2}));
    ASSERT_TRUE(file.save_single(band_values{3, 4}));
    // Just the last extension is cut off.
    EXPECT_EQ(file.names(), names{L"my.set"});
    EXPECT_EQ(file.load_single(), (band_values{3, 4}));
    EXPECT_EQ(preset_file(kit::temp_file(L"bare.veq", "<equalizer><name>x</name></equalizer>"), 2).load_single(),
              std::nullopt);
}

} // namespace
