#include "common/core/core.h"
#include "contracts/writer.h"
#include "tests/kit/files.h"
#include "tests/kit/judges.h"
#include "tests/kit/libraries.h"
#include "tests/plugins/input/formats/track_reader.h"

#include <gmock/gmock.h>

namespace {

class tta : public testing::Test {
protected:
    // Returns what `close` does.
    int encode(const kit::sound& source, tag* fields = nullptr) {
        const audio_format format(source.channels, source.rate);
        const std::string pcm = kit::to_pcm(source);
        EXPECT_TRUE(encoder->open(writer_use::file, kit::temp_path(L"노래").c_str(), fields));
        for (std::size_t at = 0; at < pcm.size(); at += 12'000)
            EXPECT_EQ(encoder->write(&format, &pcm[at], int(std::min<std::size_t>(12'000, pcm.size() - at))), 0);
        return encoder->close();
    }

    kit::loaded_libraries libraries;
    component_ptr<writer> encoder = core::create_writer(L"TTA Encoder");
};

TEST_F(tta, ffmpeg_decodes_our_files_bit_for_bit) {
    for (int channels : {1, 2, 6}) {
        kit::sound source = kit::noise(1.1, 1, 48000, channels) + kit::silence(0.5, 48000, channels) +
                            kit::tone(23'000, 0.6, 0.99997, 48000, channels);
        ASSERT_EQ(encode(source), 0);
        EXPECT_EQ(kit::ffmpeg::decode(encoder->get_file_path()), source) << channels;
    }
    EXPECT_EQ(encoder->get_file_path(), kit::temp_path(L"노래(1)(1).tta"));
}

TEST_F(tta, copies_the_fields_of_the_source) {
    track_tag source(kit::fixtures::ogg({{"TITLE", "제목"}, {"replaygain_album_peak", "0.5"}}));
    ASSERT_EQ(encode(kit::noise(0.1), source.fields.get()), 0);

    EXPECT_THAT(kit::mutagen::ape_fields(encoder->get_file_path()),
                testing::UnorderedElementsAre(testing::Pair(testing::StrCaseEq("title"), "제목"),
                                              testing::Pair(testing::StrCaseEq("replaygain_album_peak"), "0.5")));
}

TEST_F(tta, a_refused_block_fails_the_file) {
    const audio_format stereo(2), mono(1);
    const std::int16_t samples[4] = {};
    ASSERT_TRUE(encoder->open(writer_use::file, kit::temp_path(L"a").c_str(), nullptr));
    EXPECT_EQ(encoder->write(&stereo, samples, sizeof samples), 0);
    EXPECT_EQ(encoder->write(&mono, samples, sizeof samples), -1);
    EXPECT_EQ(encoder->close(), -1);
}

TEST_F(tta, reads_8_and_24_bit_files) {
    for (const char* samples : {"u8", "s32"}) {
        auto file = kit::fixtures::encoded(L"tta", kit::noise(1.2), {"-af", "volume=0.9", "-sample_fmt", samples});
        EXPECT_EQ(track_reader(file).read(), kit::ffmpeg::decode(file)) << samples;
    }
}

TEST_F(tta, damage_costs_one_frame_and_a_damaged_table_only_seeking) {
    constexpr std::size_t frame_length = 46080, table_start = 22;
    const kit::sound source = kit::noise(3);
    const std::string intact = kit::read_file(kit::fixtures::encoded(L"tta", source));
    auto decoded_with_flip = [&](std::size_t at) {
        std::string bytes = intact;
        bytes[at] ^= 1;
        return track_reader(kit::temp_file(L"damaged.tta", bytes)).read();
    };

    EXPECT_EQ(decoded_with_flip(1000).slice(frame_length), source.slice(frame_length));
    EXPECT_EQ(decoded_with_flip(table_start), source);
}

} // namespace
