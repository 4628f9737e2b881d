// The encoders' pages: what they show, what they store, and how they look.
#include "common/core/core.h"
#include "common/core/text.h"
#include "plugins/encoder/aac/resource.h"
#include "plugins/encoder/family/bitrate_page.h"
#include "tests/kit/files.h"
#include "tests/kit/libraries.h"
#include "tests/plugins/encoder/pages_support.h"

#include <gmock/gmock.h>

namespace {

// The libraries are a member, so they are loaded before a test's body runs and outlive the pages
// and writers that the body holds as locals.
class encoder_pages : public testing::Test {
protected:
    kit::loaded_libraries libraries{kit::stage::initialised};
};

TEST_F(encoder_pages, each_use_has_its_page_under_encoder) {
    const std::pair<const wchar_t*, const wchar_t*> writers[] = {
        {L"MP2 Encoder (Based ffmpeg)", L"MP2"}, {L"AC3 Encoder (Based ffmpeg)", L"AC3"},
        {L"AAC Encoder (Based ffmpeg)", L"AAC"}, {L"MP3 Encoder (Based LAME)", L"LAME MP3"},
        {L"WMA Encoder (Based ffmpeg)", L"WMA"},
    };
    for (auto [name, prefix] : writers) {
        auto encoder = core::create_writer(name);
        const wchar_t* uses[] = {L"File", L"Record", L"Cast"};
        // One number serves as the `writer_use` and as the index into `uses`, so the enumeration
        // and the names must keep the same order: file, record, cast.
        for (int use = 0; use < 3; ++use) {
            config_page* page = encoder->get_config_page(writer_use(use));
            // For WMA the cast use is expected to have no page. Null is the right answer there,
            // and `continue` keeps the assertion below from ending the whole test.
            if (std::wstring(prefix) == L"WMA" && use == 2) {
                EXPECT_EQ(page, nullptr);
                continue;
            }
            ASSERT_NE(page, nullptr) << to_utf8(name) << use;
            EXPECT_EQ(page->get_name(), format_wide(L"%s %s", prefix, uses[use]));
            EXPECT_STREQ(page->get_parent_name(), L"Encoder");
        }
    }
}

TEST_F(encoder_pages, a_bit_rate_page_stores_the_chosen_rate_for_its_use) {
    constexpr int rates = bitrate_list_id;
    {
        // The inner scope destroys this page before `again` is made, so the second page has to
        // take its selection from the settings and not from a window that is still open.
        shown_page shown(L"MP2 Encoder (Based ffmpeg)", writer_use::record);
        shown.look(L"mp2_record_page");
        EXPECT_EQ(shown.page().choice_count(rates), 14);
        EXPECT_EQ(shown.page().choice_text(rates, 0), L"032");
        EXPECT_EQ(shown.page().selected_text(rates), L"160");
        // What is stored is the position in the list and not the rate itself: position 8 is the
        // entry "160", and position 3, chosen next, is "064".
        EXPECT_EQ(stored(L"mp2 record encoder", {L"bitrate"}), L"bitrate=8") << "the page writes its default";
        shown.choose(rates, 3);
        shown.component().apply();
        EXPECT_EQ(stored(L"mp2 record encoder", {L"bitrate"}), L"bitrate=3");
        // Only the record page has been opened and applied, so the section of the file use must
        // still be without a rate.
        EXPECT_EQ(stored(L"mp2 file encoder", {L"bitrate"}), L"bitrate=?");
    }
    shown_page again(L"MP2 Encoder (Based ffmpeg)", writer_use::record);
    EXPECT_EQ(again.page().selected_text(rates), L"064");
    // No `apply` follows, yet the store is back at 8: on this page `reset` writes the default
    // itself. The WMA page below behaves differently.
    again.component().reset();
    EXPECT_EQ(stored(L"mp2 record encoder", {L"bitrate"}), L"bitrate=8");

    shown_page ac3(L"AC3 Encoder (Based ffmpeg)", writer_use::cast);
    ac3.look(L"ac3_cast_page");
    EXPECT_EQ(ac3.page().choice_text(rates, 18), L"640");
    EXPECT_EQ(ac3.page().selected_text(rates), L"192");
    shown_page lame(L"MP3 Encoder (Based LAME)", writer_use::file);
    lame.look(L"lame_file_page");
    EXPECT_EQ(lame.page().selected_text(rates), L"128");
}

TEST_F(encoder_pages, the_aac_page_keeps_what_it_does_not_change) {
    constexpr int quality = IDC_QUALITY_MODE, bitrate = IDC_BITRATE_MODE, rates = IDC_RATE, object = IDC_OBJECT,
                  use_bandwidth = IDC_USE_BANDWIDTH, bandwidth = IDC_BANDWIDTH, raw = IDC_RAW, lfe = IDC_LFE;
    // `stored` answers in the order asked, so this order has to match the expected strings below
    // word for word.
    const auto all_keys = {L"bitrate_mode", L"quality", L"bitrate",  L"use_bandwidth", L"bandwidth",
                           L"mpeg",         L"object",  L"allow_ms", L"use_tns",       L"use_lfe"};
    shown_page shown(L"AAC Encoder (Based ffmpeg)", writer_use::file);
    shown.look(L"aac_file_page");
    const std::wstring defaults = L"bitrate_mode=0 quality=9 bitrate=8 use_bandwidth=0 bandwidth=18000 mpeg=0 "
                                  L"object=1 allow_ms=1 use_tns=1 use_lfe=0";
    EXPECT_EQ(stored(L"aac file encoder", all_keys), defaults);
    // The one list serves both modes. In quality mode it shows the entry for quality=9, which
    // reads "100"; once the bit rate mode is clicked it is refilled with 18 rates and shows
    // position 8, "064".
    EXPECT_EQ(shown.page().selected_text(rates), L"100");
    EXPECT_FALSE(IsWindowEnabled(shown.page().item(bandwidth)));
    EXPECT_FALSE(IsWindowEnabled(shown.page().item(raw)));
    EXPECT_FALSE(IsWindowEnabled(shown.page().item(lfe)));
    // Applying an untouched page must give the same ten values back, including those whose
    // controls are disabled.
    shown.component().apply();
    EXPECT_EQ(stored(L"aac file encoder", all_keys), defaults);

    shown.click(bitrate, true);
    EXPECT_EQ(shown.page().choice_count(rates), 18);
    EXPECT_EQ(shown.page().selected_text(rates), L"064");
    // Position 11 is chosen while the list holds bit rates, so the apply below must put it in
    // `bitrate` and leave `quality` at 9.
    shown.choose(rates, 11);
    // The slider for the bandwidth is disabled while use_bandwidth is 0, so the box is ticked
    // before the slider is moved.
    shown.click(use_bandwidth, true);
    EXPECT_TRUE(IsWindowEnabled(shown.page().item(bandwidth)));
    shown.page().set_slider_pos(bandwidth, 15000);
    shown.look(L"aac_file_page_by_bit_rate");
    shown.component().apply();
    EXPECT_EQ(stored(L"aac file encoder", all_keys), L"bitrate_mode=1 quality=9 bitrate=11 use_bandwidth=1 "
                                                     L"bandwidth=15000 mpeg=0 object=1 allow_ms=1 use_tns=1 use_lfe=0");
    // Quality 9 was not overwritten by the choice of rate 11, so the list returns to "100".
    shown.click(quality, true);
    EXPECT_EQ(shown.page().selected_text(rates), L"100");
    // The reset comes while the page is in quality mode. The mode and the bandwidth return to 0
    // and 18000, but the bit rate stays at 11 and not at its default of 8.
    shown.component().reset();
    EXPECT_EQ(stored(L"aac file encoder", all_keys),
              L"bitrate_mode=0 quality=9 bitrate=11 use_bandwidth=0 bandwidth=18000 mpeg=0 object=1 allow_ms=1 "
              L"use_tns=1 use_lfe=0")
        << "the bit rate that a quality replaces is kept for the next time";
    EXPECT_EQ(shown.page().selection(object), 1);
}

TEST_F(encoder_pages, the_wma_page_offers_the_profiles_that_can_be_written) {
    constexpr int profiles = 1001;
    shown_page shown(L"WMA Encoder (Based ffmpeg)", writer_use::file);
    shown.look(L"wma_file_page");
    EXPECT_EQ(stored(L"wma file encoder", {L"profile"}), L"profile=5");
    // Position 5, the default, is this entry; the sixteen entries run from 0 to 15.
    EXPECT_EQ(shown.page().selected_text(profiles), L"CBR 128kbps");
    EXPECT_EQ(shown.page().choice_count(profiles), 16);
    EXPECT_EQ(shown.page().choice_text(profiles, 15), L"VBR 192kbps");
    EXPECT_THAT(shown.page().text(1006), testing::HasSubstr(L"VBR 프로필도 고정 비트율로 인코딩합니다"));
    shown.choose(profiles, 9);
    shown.component().apply();
    EXPECT_EQ(stored(L"wma file encoder", {L"profile"}), L"profile=9");
    // Here the store keeps 9 after `reset`, and only the `apply` that follows brings back 5. On
    // the MP2 and AAC pages the reset reaches the settings at once.
    shown.component().reset();
    EXPECT_EQ(stored(L"wma file encoder", {L"profile"}), L"profile=9") << "reset changes only the page";
    shown.component().apply();
    EXPECT_EQ(stored(L"wma file encoder", {L"profile"}), L"profile=5");
}

} // namespace

TEST_F(encoder_pages, a_first_read_writes_the_missing_keys_in_order_and_an_apply_keeps_the_bytes) {
    // The section starts with two of its ten keys, in an order unlike that of the defaults. The
    // page must leave these two in front and add the other eight behind them.
    kit::store_settings(L"aac file encoder", L"quality=5\nmpeg=1");
    shown_page shown(L"AAC Encoder (Based ffmpeg)", writer_use::file);
    EXPECT_EQ(kit::settings_keys("aac file encoder"),
              (std::vector<std::string>{"quality", "mpeg", "bitrate_mode", "bitrate", "use_bandwidth", "bandwidth",
                                        "object", "allow_ms", "use_tns", "use_lfe"}));
    // The values found are kept, and a key that was missing gets its default, as bitrate=8 shows.
    EXPECT_EQ(stored(L"aac file encoder", {L"quality", L"mpeg", L"bitrate"}), L"quality=5 mpeg=1 bitrate=8");
    // The whole file is compared and not only the values, so an apply that reordered keys or
    // changed the layout would fail here.
    const std::string before = kit::settings_file();
    shown.component().apply();
    EXPECT_EQ(kit::settings_file(), before);
}
