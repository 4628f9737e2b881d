/*
 * Checks that draw_styled_text reuses its fonts, by drawing into a metafile and counting the font
 * records in it. The test then compares the weight and quality of each font recorded.
 */
#include "common/ui/text_style.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// The fonts that a metafile records: it records a font the first time one is selected, and only its number after.
std::vector<LOGFONTW> fonts_made_while(void (*draw)(HDC)) {
    const HDC recorder = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
    draw(recorder);
    const HENHMETAFILE recorded = CloseEnhMetaFile(recorder);
    std::vector<LOGFONTW> fonts;
    // The records are only read, not played, so no device context is needed. The vector's address
    // reaches the callback as its last parameter.
    EnumEnhMetaFile(
        nullptr, recorded,
        [](HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM found) CALLBACK -> int {
            if (record->iType == EMR_EXTCREATEFONTINDIRECTW)
                reinterpret_cast<std::vector<LOGFONTW>*>(found)->push_back(
                    reinterpret_cast<const EMREXTCREATEFONTINDIRECTW*>(record)->elfw.elfLogFont);
            // Any value but 0 goes on to the next record.
            return 1;
        },
        &fonts, nullptr);
    DeleteEnhMetaFile(recorded);
    return fonts;
}

} // namespace

TEST(styled_text, drawn_again_keeps_the_font_of_its_style) {
    const auto fonts = fonts_made_while([](HDC dc) {
        // Three rounds of two weights, each with and without the last argument, make 12 draws but
        // only 4 styles. A font made anew for each draw would leave more than 4 records.
        for (int round = 0; round < 3; ++round)
            for (const bool bold : {false, true}) {
                draw_styled_text(dc, L"재생 중", {0, 0, 200, 30}, {.points = 13, .bold = bold}, DT_SINGLELINE);
                draw_styled_text(dc, L"재생 중", {0, 0, 200, 30}, {.points = 13, .bold = bold}, DT_SINGLELINE, false);
            }
    });

    ASSERT_EQ(fonts.size(), 4u);
    std::vector<std::pair<LONG, BYTE>> styles;
    for (const LOGFONTW& font : fonts)
        styles.emplace_back(font.lfWeight, font.lfQuality);
    // Sorted by weight and then quality, so the order in which the fonts were first used does not
    // matter.
    std::ranges::sort(styles);
    EXPECT_EQ(styles, (std::vector<std::pair<LONG, BYTE>>{{FW_NORMAL, DEFAULT_QUALITY},
                                                          {FW_NORMAL, NONANTIALIASED_QUALITY},
                                                          {FW_BOLD, DEFAULT_QUALITY},
                                                          {FW_BOLD, NONANTIALIASED_QUALITY}}));
}
