// What each writer makes of a sound, as ffprobe, ffmpeg and mutagen see it.
#include "common/core/core.h"
#include "common/core/text.h"
#include "tests/kit/files.h"
#include "tests/kit/imports.h"
#include "tests/kit/judges.h"
#include "tests/kit/libraries.h"
#include "tests/plugins/encoder/support.h"

#include <gmock/gmock.h>

namespace {

struct format_case {
    const wchar_t* writer;
    const wchar_t* section; // of the file use
    const wchar_t* key;
    int value;
    int rate, channels;
    std::string codec;
    int kbps; // 0 where the bit rate follows from the quality
};

const format_case formats[] = {
    {L"MP2 Encoder (Based ffmpeg)", L"mp2 file encoder", L"bitrate", 8, 44100, 2, "mp2", 160},
    {L"MP2 Encoder (Based ffmpeg)", L"mp2 file encoder", L"bitrate", 3, 48000, 1, "mp2", 64},
    {L"MP2 Encoder (Based ffmpeg)", L"mp2 file encoder", L"bitrate", 8, 22050, 2, "mp2", 160},
    {L"AC3 Encoder (Based ffmpeg)", L"ac3 file encoder", L"bitrate", 10, 44100, 2, "ac3", 192},
    {L"AC3 Encoder (Based ffmpeg)", L"ac3 file encoder", L"bitrate", 13, 22050, 2, "ac3", 320},
    {L"AC3 Encoder (Based ffmpeg)", L"ac3 file encoder", L"bitrate", 9, 11025, 1, "ac3", 160},
    {L"AC3 Encoder (Based ffmpeg)", L"ac3 file encoder", L"bitrate", 18, 48000, 5, "ac3", 640},
};

// A sweep to find the encoder's delay by; a tone, which a lossy codec keeps well above its own noise; and a different
// tone at the end, which an encoder that dropped its last samples would lose.
kit::sound test_sound(int rate, int channels) {
    return sweep(0.15, rate, channels) + kit::tone(700, 0.75, 0.4, rate, channels) +
           kit::tone(1800, 0.07, 0.4, rate, channels);
}

class encoders : public testing::Test {
protected:
    kit::loaded_libraries libraries;
};

TEST_F(encoders, files_have_the_chosen_format_and_decode_to_the_source) {
    for (const format_case& row : formats) {
        SCOPED_TRACE(testing::Message() << to_utf8(row.writer) << " " << row.rate << " Hz " << row.channels);
        store_setting(row.section, row.key, row.value);
        auto encoder = core::create_writer(row.writer);
        const kit::sound source = test_sound(row.rate, row.channels);
        ASSERT_EQ(encode(*encoder, writer_use::file, kit::temp_path(L"변환"), source).closed, 0);
        const std::wstring file = encoder->get_file_path();

        EXPECT_EQ(kit::ffmpeg::probe(file, "stream=codec_name,sample_rate,channels,bit_rate"),
                  row.codec + "\n" + std::to_string(row.rate) + "\n" + std::to_string(row.channels) + "\n" +
                      std::to_string(row.kbps * 1000));
        const kit::sound decoded = kit::ffmpeg::decode(file);
        const decoded_alignment found = align(source, decoded);
        EXPECT_GE(found.aligned.frames(), source.frames()) << "the end was dropped";
        EXPECT_LT(found.aligned.frames(), source.frames() + std::size_t(row.rate) / 5) << found.delay;
        EXPECT_GT(kit::snr(source.between(0.2, 0.8), found.aligned.between(0.2, 0.8)), 20.0);
        const double end = source.seconds();
        EXPECT_GT(kit::snr(source.between(end - 0.05, end), found.aligned.between(end - 0.05, end)), 15.0);
        DeleteFileW(file.c_str());
    }
}

} // namespace
