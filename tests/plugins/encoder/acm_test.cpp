// MP3 through the Audio Compression Manager, with a codec of the test's own.
#include "common/core/core.h"
#include "common/core/text.h"
#include "tests/kit/files.h"
#include "tests/kit/judges.h"
#include "tests/kit/libraries.h"
#include "tests/plugins/encoder/pages_support.h"
#include "tests/plugins/encoder/support.h"
#include "tests/plugins/encoder/test_mp3_codec.h"

#include <gmock/gmock.h>

namespace {

// Both uses have to fail at open already, and the failed file use must leave nothing in the
// temporary folder.
TEST(acm_mp3, without_a_codec_that_makes_mp3_nothing_opens) {
    kit::loaded_libraries libraries;
    auto encoder = core::create_writer(L"ACM MP3 Encoder");
    EXPECT_FALSE(encoder->open(writer_use::file, kit::temp_path(L"none").c_str(), nullptr));
    EXPECT_FALSE(encoder->open(writer_use::cast, L"c:\\dummy", nullptr));
    EXPECT_TRUE(kit::names_in(kit::temp_path(L"")).empty());
}

class acm_codec_test : public testing::Test {
protected:
    // A fatal failure here makes googletest skip the test's body, so no test runs without its
    // codec.
    void SetUp() override { ASSERT_TRUE(install_test_mp3_codec(L"Test MP3 Codec")); }

    kit::loaded_libraries libraries;
};

TEST_F(acm_codec_test, encodes_in_the_chosen_format_resampling_where_it_must) {
    struct format_case {
        int format; // in the codec's order: by rate, then bytes per second
        int input_rate, channels;
        int rate, kbps;
    };
    // Only the second row needs resampling: 44100 Hz goes in and the codec's first format wants
    // 22050 Hz. The channel count is the same on both sides in each row.
    const format_case cases[] = {{2, 44100, 2, 44100, 128}, {0, 44100, 2, 22050, 64}, {1, 44100, 1, 44100, 64}};
    for (const format_case& row : cases) {
        SCOPED_TRACE(row.format);
        store_setting(L"acm mp3 file encoder", L"format", row.format);
        auto encoder = core::create_writer(L"ACM MP3 Encoder");
        const kit::sound source = test_sound(row.input_rate, row.channels);
        ASSERT_EQ(encode(*encoder, writer_use::file, kit::temp_path(L"acm"), source).closed, 0);
        const std::wstring file = encoder->get_file_path();
        EXPECT_EQ(kit::ffmpeg::probe(file, "stream=codec_name,sample_rate,channels,bit_rate"),
                  "mp3\n" + std::to_string(row.rate) + "\n" + std::to_string(row.channels) + "\n" +
                      std::to_string(row.kbps * 1000));
        const kit::sound decoded = kit::ffmpeg::decode(file);
        // The reference is made afresh at the output rate, so a resampled file is compared with
        // the same sound at 22050 Hz and not with its 44100 Hz source.
        const kit::sound expected = test_sound(row.rate, row.channels);
        const decoded_alignment found = align(expected, decoded);
        EXPECT_GE(found.aligned.frames(), expected.frames()) << "the end was dropped";
        // Codecs add delay and padding, so up to a fifth of a second more is allowed: 8820 frames
        // at 44100 Hz, 4410 at 22050 Hz.
        EXPECT_LT(found.aligned.frames(), expected.frames() + std::size_t(row.rate) / 5) << found.delay;
        EXPECT_GT(kit::snr(expected.between(0.2, 0.8), found.aligned.between(0.2, 0.8)), 15.0);
        const double end = expected.seconds();
        // The last 50 ms are judged apart, with a lower bar, because a poorly flushed end would
        // not show in the middle section.
        EXPECT_GT(kit::snr(expected.between(end - 0.05, end), found.aligned.between(end - 0.05, end)), 10.0);
        DeleteFileW(file.c_str());
    }
}

TEST_F(acm_codec_test, refuses_other_channels_and_broadcasts) {
    for (const wchar_t* section : {L"acm mp3 cast encoder", L"acm mp3 file encoder"})
        store_setting(section, L"format", 2); // 44100 Hz stereo
    auto encoder = core::create_writer(L"ACM MP3 Encoder");
    // The rate fits but the source is mono and the chosen format stereo. Rates are converted,
    // channels are not, so the write returns -1.
    EXPECT_EQ(encode(*encoder, writer_use::cast, L"c:\\dummy", kit::tone(700, 0.1, 0.4, 44100, 1)).written, -1);

    const kit::sound source = kit::tone(700, 1, 0.4);
    const std::string cast = cast_bytes(*encoder, source);
    ASSERT_EQ(encode(*encoder, writer_use::file, kit::temp_path(L"file"), source).closed, 0);
    EXPECT_TRUE(cast == kit::read_file(encoder->get_file_path()));
}

// Only one codec is installed by the fixture, so 7 is past the end and -1 is before the start. The
// 22050 Hz result proves that format 0 was taken, as the other two formats run at 44100 Hz.
TEST_F(acm_codec_test, a_stored_index_outside_the_list_takes_the_first) {
    store_setting(L"acm mp3 record encoder", L"codec", 7);
    store_setting(L"acm mp3 record encoder", L"format", -1);
    auto encoder = core::create_writer(L"ACM MP3 Encoder");
    ASSERT_EQ(encode(*encoder, writer_use::record, kit::temp_path(L"index"), kit::tone(700, 0.3)).closed, 0);
    EXPECT_EQ(kit::ffmpeg::probe(encoder->get_file_path(), "stream=sample_rate"), "22050");
}

TEST(acm_mp3_page, lists_the_codecs_by_name_and_keeps_a_format_for_each) {
    // The codecs are installed before the libraries load, in an order that differs from the one
    // the page must show.
    for (const wchar_t* name : {L"b codec", L"B codec", L"a codec"})
        ASSERT_TRUE(install_test_mp3_codec(name));
    kit::loaded_libraries libraries(kit::stage::initialised);
    constexpr int codecs = 1001, formats = 1002;
    store_setting(L"acm mp3 record encoder", L"codec", 1);
    store_setting(L"acm mp3 record encoder", L"format", 2);
    shown_page shown(L"ACM MP3 Encoder", writer_use::record);
    shown.look(L"acm_record_page");
    ASSERT_EQ(shown.page().choice_count(codecs), 3) << "the system's own codec only decodes, and is left out";
    // Capitals sort before small letters, so the order is B, a, b. The stored codec index counts
    // in this sorted list: 1 is "a codec".
    EXPECT_EQ(shown.page().choice_text(codecs, 0), L"B codec");
    EXPECT_EQ(shown.page().choice_text(codecs, 1), L"a codec");
    EXPECT_EQ(shown.page().choice_text(codecs, 2), L"b codec");
    EXPECT_EQ(shown.page().selection(codecs), 1);
    ASSERT_EQ(shown.page().choice_count(formats), 3);
    EXPECT_EQ(shown.page().choice_text(formats, 0), L"22050 Hz   64 kbps   16-bit   Stereo");
    EXPECT_EQ(shown.page().choice_text(formats, 1), L"44100 Hz   64 kbps   16-bit   Mono");
    EXPECT_EQ(shown.page().selected_text(formats), L"44100 Hz   128 kbps   16-bit   Stereo");

    // A codec without a stored format starts at its first one. Choosing format 1 for it must not
    // disturb the third format remembered for "a codec", which is shown again on return.
    shown.choose(codecs, 2);
    EXPECT_EQ(shown.page().selection(formats), 0);
    shown.choose(formats, 1);
    shown.choose(codecs, 1);
    EXPECT_EQ(shown.page().selection(formats), 2) << "the stored choice comes back";
    shown.choose(codecs, 0);
    shown.choose(formats, 1);
    shown.component().apply();
    EXPECT_EQ(stored(L"acm mp3 record encoder", {L"codec", L"format"}), L"codec=0 format=1");
    // After apply, a reset has nothing to take back, so the stored values must stay as they were
    // applied.
    shown.component().reset();
    EXPECT_EQ(stored(L"acm mp3 record encoder", {L"codec", L"format"}), L"codec=0 format=1");
}

} // namespace
