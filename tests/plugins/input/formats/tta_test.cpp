/*
 * Checks the TTA encoder against ffmpeg and mutagen, and the TTA decoder against files made by
 * ffmpeg or by a small Python encoder. Sounds go through the fixture's encoder into a temporary
 * file, whose path the encoder then reports; files to be decoded go through track_reader.
 * Comparisons are exact because the format is lossless. The damage test flips single bits to show
 * how far an error spreads.
 */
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
        // With 16-bit samples, 12,000 bytes are whole frames at one, two and six channels (2, 4
        // and 12 bytes a frame), so no write splits a frame.
        for (std::size_t at = 0; at < pcm.size(); at += 12'000)
            EXPECT_EQ(encoder->write(&format, &pcm[at], int(std::min<std::size_t>(12'000, pcm.size() - at))), 0);
        return encoder->close();
    }

    // Declared before the encoder, so the libraries are loaded when the encoder is looked up by
    // name and outlive it.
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
    // All three passes ask for the same path, and a taken name gains another (1) instead of a
    // higher number, so the third file ends in (1)(1).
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
    // The refusal is remembered until the end: a caller that ignores the result of a write still
    // learns from close that the file is incomplete.
    EXPECT_EQ(encoder->close(), -1);
}

TEST_F(tta, reads_8_and_24_bit_files) {
    // ffmpeg has no packed 24-bit sample format; its TTA encoder takes s32 and stores 24 bits.
    for (const char* samples : {"u8", "s32"}) {
        auto file = kit::fixtures::encoded(L"tta", kit::noise(1.2), {"-af", "volume=0.9", "-sample_fmt", samples});
        EXPECT_EQ(track_reader(file).read(), kit::ffmpeg::decode(file)) << samples;
    }
}

// ffmpeg neither writes nor reads these, so a plain encoder of one frame makes the file.
TEST_F(tta, reads_float_files_bit_for_bit) {
    // Both zeros, a value beyond full scale and very small ones come first, since a detour through
    // integers would lose them.
    std::vector<float> samples = {0.0f, -0.0f, 0.5f, -1.5f, 1e-20f, -3e-9f};
    for (double sample : kit::noise(0.02).samples)
        samples.push_back(float(sample * 0.7));
    const std::string pcm(reinterpret_cast<const char*>(samples.data()), samples.size() * sizeof(float));
    const std::wstring file = kit::temp_path(L"float.tta");
    // Each 32-bit word becomes two integers with a coder of their own, hence four coders for two
    // channels. The upper one is the exponent and top mantissa bits less 0x3F80; the lower one is
    // the low 16 bits reversed, plus one, negated for a negative sample. So 0.5f (0x3F000000)
    // gives -128 and 1, and -1.5f (0xBFC00000) gives 64 and -1. The sign thus survives even for
    // -0.0f. Header, seek table and frame each end in their own CRC32.
    kit::python(R"(
import struct, zlib
def wrapped(n): return (n + 2**31) % 2**32 - 2**31
def checked(data): return data + struct.pack('<I', zlib.crc32(data))
def low_bits(n, count): return ''.join(str(n >> i & 1) for i in range(count))
def adapt(rice, n):
    rice[1] += n - (rice[1] >> 4)
    rice[0] += -1 if rice[0] and rice[1] < 16 << rice[0] else rice[1] > 32 << rice[0]
def coder():
    qm, dx, dl, error, last, small, large, bits = [0] * 8, [0] * 8, [0] * 8, 0, 0, [10, 2**14], [10, 2**14], ''
    while True:
        sample = yield bits
        value, last = sample - last, sample
        qm = [q + x * ((error > 0) - (error < 0)) for q, x in zip(qm, dx)]
        error = value - (wrapped(2048 + sum(q * l for q, l in zip(qm, dl))) >> 12)
        dx = dx[1:5] + [-step if l < 0 else step for step, l in zip((1, 2, 2, 4), dl[4:])]
        dl = dl[1:] + [value]
        code = 2 * error - 1 if error > 0 else -2 * error
        rest = code - (1 << small[0])
        if rest < 0:
            bits = '0' + low_bits(code, small[0])
        else:
            bits = '1' * (1 + (rest >> large[0])) + '0' + low_bits(rest, large[0])
            adapt(large, rest)
        adapt(small, code)
coders = [coder() for _ in range(4)]
bits = ''.join(map(next, coders))
words = [word for word, in struct.iter_unpack('<I', open(sys.argv[1], 'rb').read())]
for index, word in enumerate(words):
    upper = (word >> 16 & 0x7FFF) - 0x3F80 if word & 0x7FFFFFFF else 0
    lower = (int(low_bits(word, 16), 2) + 1) * (-1 if word >> 31 else 1)
    bits += coders[index % 2 * 2].send(upper) + coders[index % 2 * 2 + 1].send(lower)
frame = checked(int(bits[::-1], 2).to_bytes((len(bits) + 7) // 8, 'little'))
head = checked(b'TTA1' + struct.pack('<HHHII', 3, 2, 32, 44100, len(words) // 2))
open(sys.argv[2], 'wb').write(head + checked(struct.pack('<I', len(frame))) + frame)
)",
                {kit::temp_file(L"floats", pcm), file});

    track_reader track(file);
    // Room for twice the expected bytes, so that surplus output would show as a difference.
    std::string decoded(2 * pcm.size(), '\0');
    decoded.resize(std::max(track.decoder->read(decoded.data(), int(decoded.size())), 0));

    EXPECT_EQ(track.format().type, audio_format::ieee_float);
    // Compared as bytes, because as floats -0.0 and 0.0 would count as equal.
    EXPECT_TRUE(decoded == pcm);
}

TEST_F(tta, damage_costs_one_frame_and_a_damaged_table_only_seeking) {
    // At 44.1 kHz a frame holds 46080 samples per channel. The table follows an 18-byte header and
    // its 4-byte checksum. Three seconds make three frames, so the table takes 12 bytes and a
    // checksum, and audio starts at byte 38.
    constexpr std::size_t frame_length = 46080, table_start = 22;
    const kit::sound source = kit::noise(3);
    const std::string intact = kit::read_file(kit::fixtures::encoded(L"tta", source));
    auto decoded_with_flip = [&](std::size_t at) {
        std::string bytes = intact;
        bytes[at] ^= 1;
        return track_reader(kit::temp_file(L"damaged.tta", bytes)).read();
    };

    // Byte 1000 lies in the first frame. The rest matches at its old place only if the damaged
    // frame still takes up its full length.
    EXPECT_EQ(decoded_with_flip(1000).slice(frame_length), source.slice(frame_length));
    EXPECT_EQ(decoded_with_flip(table_start), source);
}

} // namespace
