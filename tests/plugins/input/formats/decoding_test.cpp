/*
 * Checks that every supported audio format decodes to the right sound, length and channel order,
 * using ffmpeg's decoder or the known source as the reference. The formats table gives each format
 * its traits; these choose which parameterised suites it runs in and how strict the limits are.
 * Most tests encode a generated sound, open it with track_reader and compare samples by equality
 * or by signal-to-noise ratio. The plain tests at the end cover single cases, such as dither, ADIF
 * and variable bit rates.
 */
#include "common/core/core.h"
#include "common/core/text.h"
#include "tests/kit/files.h"
#include "tests/kit/judges.h"
#include "tests/kit/libraries.h"
#include "tests/kit/server.h"
#include "tests/plugins/input/formats/track_reader.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <string_view>

namespace {

// Each trait is one bit, so that a format can combine them and formats_with can ask for several at
// once.
enum trait { lossless = 1, exact_length = 2, surround = 4, streams = 8, any_resolution = 16 };

// The traits say what a format can be held to: lossless asks for equal samples and exact_length
// for a length within a millisecond, while the other three admit it to the suites for six
// channels, for streaming and for wider resolutions.
struct audio_file_format {
    const char* name;
    const wchar_t* extension;
    int traits;
    kit::command options = {};
};

// GoogleTest finds this by its name and takes the test names from it, so a format's name may hold
// only letters, digits and underscores.
void PrintTo(const audio_file_format& format, std::ostream* out) {
    *out << format.name;
}

constexpr int all_traits = lossless | exact_length | surround | streams | any_resolution;

const std::vector<audio_file_format> formats = {
    {"wav", L"wav", all_traits},
    {"flac", L"flac", all_traits},
    {"ogg_flac", L"ogg", all_traits, {"-c:a", "flac"}},
    {"tta", L"tta", lossless | exact_length | surround},
    {"mp3", L"mp3", exact_length | streams | any_resolution},
    {"mp2", L"mp2", streams | any_resolution},
    {"vorbis", L"ogg", exact_length | surround | streams | any_resolution, {"-c:a", "libvorbis"}},
    {"aac", L"aac", surround | streams, {"-aac_pns", 0}},
    {"m4a", L"m4a", exact_length | surround, {"-aac_pns", 0}},
    {"ac3", L"ac3", surround | streams | any_resolution},
    {"dts", L"dts", surround | streams | any_resolution, {"-strict", -2}},
    {"wma", L"wma", 0},
    {"mpc", L"mpc", exact_length | streams | any_resolution},
};

auto formats_with(int traits) {
    std::vector<audio_file_format> chosen = formats;
    // A format stays only if it has all the traits asked for. With 0 nothing is asked, so every
    // format stays.
    std::erase_if(chosen, [&](const audio_file_format& format) { return (format.traits & traits) != traits; });
    return testing::ValuesIn(chosen);
}

// Sweeps, in which no moment is like another.
kit::sound music(double seconds) {
    kit::sound result;
    for (int frame = 0; frame < seconds * result.rate; ++frame) {
        double time = double(frame) / result.rate;
        // The phase (start + 150 t) t makes the pitch start + 300 t, so over 4.3 seconds the left
        // channel climbs from 300 to 1,590 Hz and the right one from 700 to 1,990. Samples are
        // rounded to 16-bit steps, without which a lossless format could not give back the source
        // exactly.
        for (double start : {300, 700})
            result.samples.push_back(std::round(12000 * std::sin(2 * M_PI * (start + 150 * time) * time)) / 32768);
    }
    return result;
}

class each_format : public testing::TestWithParam<audio_file_format> {
protected:
    bool has(trait wanted) const { return GetParam().traits & wanted; }
    std::wstring encode(const kit::sound& source) const {
        const audio_file_format& format = GetParam();
        // Comparing with a std::wstring compares the text; two plain pointers would compare
        // addresses.
        return format.extension == std::wstring(L"mpc")
                   ? kit::fixtures::mpc(source)
                   : kit::fixtures::encoded(format.extension, source, format.options);
    }

    kit::loaded_libraries libraries;
};

TEST_P(each_format, decodes_as_ffmpeg_does_also_after_a_seek) {
    const kit::sound source = music(4.3);
    const std::wstring file = encode(source);
    const kit::sound reference = kit::ffmpeg::decode(file);
    track_reader track(file);

    const kit::sound whole = track.read();
    if (has(lossless)) {
        EXPECT_EQ(whole, source);
    }
    // The ends are left out, where a codec's padding and fade-in differ most, and the sounds are
    // aligned before they are compared.
    EXPECT_GT(kit::aligned_snr(reference.between(0.2, 4), whole.between(0.2, 4)), 60);
    EXPECT_NEAR(whole.seconds(), source.seconds(), has(exact_length) ? 0.001 : 0.1);
    EXPECT_NEAR(track.format().duration, source.seconds(), 0.1);
    const list_info row = tracks_of(file).at(0);
    EXPECT_NEAR(row.length, source.seconds(), 0.1);
    // Where the row comes from the header or the start of the file, it tells what the decoder, which reads on, finds.
    constexpr std::string_view described_in_short[] = {"wav", "flac", "ogg_flac", "ac3", "dts", "wma", "vorbis", "m4a"};
    if (std::ranges::count(described_in_short, std::string_view(GetParam().name)) > 0) {
        EXPECT_NEAR(row.length, track.format().duration, 0.01);
        EXPECT_EQ(row.channels, track.format().channels);
        EXPECT_EQ(row.samplerate, track.format().samplerate);
        // The Vorbis decoder shows the bit rate of the blocks that it has just played.
        if (GetParam().name != std::string_view("vorbis")) {
            EXPECT_EQ(row.bitrate, int(track.format().bitrate));
        }
    }

    // The seeks go forward, back to the start and into the middle, and each leaves more than a
    // second of the 4.3 to read.
    for (double seconds : {3.0, 0.0, 1.4}) {
        track.decoder->seek(seconds);
        EXPECT_EQ(track.decoder->get_position(), seconds);
        // The expected part starts at the exact sample, such as 1.4 * 44,100 = 61,740, so a seek
        // that lands only on a nearby frame fails in every format but WMA, which is aligned first.
        const kit::sound expected = whole.slice(std::lround(seconds * 44100), 30'000), actual = track.read(1);
        // WMA's packets tell their time to the millisecond only.
        bool is_exact = GetParam().extension != std::wstring(L"wma");
        EXPECT_GT(is_exact ? kit::snr(expected, actual) : kit::aligned_snr(expected, actual), has(lossless) ? 999 : 60)
            << seconds;
    }
    // A seek past the end is no error: the track just has nothing left to read.
    track.decoder->seek(100);
    EXPECT_EQ(track.read().frames(), 0u);
}

TEST_P(each_format, plays_from_a_stream_that_was_read_before) {
    const list_info record{.path = encode(music(0.5))};
    track_reader track(record);
    const kit::sound first = track.read();

    // The first decoder has read the stream to its end and nothing here rewinds it, so the new
    // decoder has to find the start itself. It is also made before the assignment lets go of the
    // old one.
    track.decoder = core::create_input(track.source.get(), &record, resolution_int16, 0);

    ASSERT_TRUE(track.decoder);
    EXPECT_GT(kit::snr(first, track.read()), 60);
}

TEST_P(each_format, survives_truncated_and_damaged_files) {
    const std::string intact = kit::read_file(encode(music(1.2)));
    const std::wstring file = kit::temp_path(std::wstring(L"damaged.") + GetParam().extension);
    // A fixed seed gives the same damage in every run, so a round number in a failure can be
    // repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 120; ++round) {
        // Headers are where the damage matters most.
        auto place = [&] { return random() % (round % 2 ? intact.size() : 200); };
        std::string bytes = round % 3 == 0 ? intact.substr(0, place()) : intact;
        // Rounds go in threes: one cuts the file short, one flips 4 bits, and one flips 8. Even
        // rounds strike within the first 200 bytes and odd ones anywhere, so round 4 flips 4 bits
        // near the start and round 5 flips 8 across the file. Flips only happen in files of full
        // length, which keeps every place within bytes.
        for (int flips = round % 3 * 4; flips > 0; --flips)
            bytes[place()] ^= char(1 << random() % 8);
        kit::write_file(file, bytes);

        // The result does not matter: listing a damaged file only has to come back without a
        // crash.
        tracks_of(file);
        // A damaged file may well get no decoder, and that is a valid outcome.
        if (track_reader track(file); track.decoder) {
            track.read(0.3);
            track.decoder->seek(0.7);
            // The source lasts 1.2 seconds, so a full 60 would mean a decoder that never comes to
            // an end.
            EXPECT_LT(track.read(60).seconds(), 60) << "round " << round;
        }
    }
}

// A class of its own lets this suite run with fewer formats than each_format while it shares its
// helpers.
class each_surround_format : public each_format {};

TEST_P(each_surround_format, puts_six_channels_on_their_speakers) {
    // Every channel has a pitch of its own, so any swap shows. The 60 Hz tone is fourth, the place
    // of the low-frequency channel, which may carry nothing high.
    const std::vector<double> hertz = {400, 600, 800, 60, 1000, 1200};
    const kit::sound decoded = track_reader(encode(kit::tones(hertz, 1.5, 0.3, 48000))).read().between(0.2, 1.2);

    ASSERT_EQ(decoded.channels, 6);
    for (int channel = 0; channel < 6; ++channel)
        EXPECT_NEAR(kit::dominant_frequency(decoded.channel(channel)), hertz[channel], 2) << channel;
}

class each_streamed_format : public each_format {};

TEST_P(each_streamed_format, plays_from_a_server_as_from_the_file) {
    const std::wstring file = encode(music(4));
    // The server keeps its own copy of the file's bytes and answers with the whole body whatever
    // is asked for.
    kit::server server([body = kit::read_file(file)](kit::connection& client) {
        client.read_request();
        client.send(kit::http_response(body, {"Content-Type: application/octet-stream"}));
    });
    track_reader streamed(server.url(std::wstring(L"/song.") + GetParam().extension));
    const kit::sound actual = streamed.read(), expected = track_reader(file).read();

    EXPECT_FALSE(streamed.decoder->can_seek());
    EXPECT_NEAR(actual.seconds(), expected.seconds(), 0.05);
    // Compared without alignment, so the stream has to start at the same sample as the file.
    EXPECT_GT(kit::snr(expected, actual), 90);
}

class each_converting_format : public each_format {};

TEST_P(each_converting_format, delivers_every_resolution) {
    const std::wstring file = encode(music(0.5));
    const kit::sound narrow = track_reader(file).read();
    for (int resolution : {resolution_int24, resolution_int32, resolution_float}) {
        track_reader track(file, resolution);
        EXPECT_EQ(audio_format(track.format()), format_for_resolution(resolution, 2, 44100));
        // Lossless 16-bit audio fits unchanged into every wider format. A lossy decoder produces
        // finer values, which the narrow reading has rounded, so a small difference is expected
        // there.
        EXPECT_GT(kit::snr(narrow, track.read()), has(lossless) ? 999 : 80) << resolution;
    }
}

// The empty prefix keeps the test names short, and 0 asks for no trait, so all formats run.
INSTANTIATE_TEST_SUITE_P(, each_format, formats_with(0), testing::PrintToStringParamName());
INSTANTIATE_TEST_SUITE_P(, each_surround_format, formats_with(surround), testing::PrintToStringParamName());
INSTANTIATE_TEST_SUITE_P(, each_streamed_format, formats_with(streams), testing::PrintToStringParamName());
INSTANTIATE_TEST_SUITE_P(, each_converting_format, formats_with(any_resolution), testing::PrintToStringParamName());

TEST(decoding, keeps_all_of_a_24_bit_file_and_dithers_only_what_it_narrows) {
    kit::loaded_libraries libraries;
    // Scaling by 0.37 gives values that fall between 16-bit steps, so that narrowing the file
    // really has something to round.
    const std::wstring file = kit::fixtures::encoded(L"flac", music(0.5), {"-af", "volume=0.37", "-sample_fmt", "s32"});
    const kit::sound exact = kit::ffmpeg::decode(file);
    // Dither 3 is asked for, but must not touch the samples, since nothing is narrowed.
    EXPECT_EQ(track_reader(file, resolution_int24, 3).read(), exact);

    // In steps of the 16-bit format: the most that rounding and each kind of dither can move a sample.
    const double limits[] = {0.5, 1.5, 2.5, 20};
    for (int dither = 0; dither < 4; ++dither) {
        kit::sound error = track_reader(file, resolution_int16, dither).read();
        for (std::size_t index = 0; index < error.samples.size(); ++index)
            error.samples[index] = (error.samples[index] - exact.samples[index]) * 32768;
        EXPECT_LE(kit::peak(error), limits[dither] + 0.01) << dither;
        // The error must also exceed the limit of the kind before, which tells the kinds apart:
        // dither 2 has to peak above 1.5 steps and at most at 2.51.
        EXPECT_GT(kit::peak(error), dither > 0 ? limits[dither - 1] : 0) << dither;
    }
}

// Full scale is 2^15, 2^23 and 2^31, as for the integer formats, so 16-bit audio stored as floats comes back unchanged.
TEST(decoding, a_float_file_of_16_bit_audio_narrows_to_that_audio) {
    kit::loaded_libraries libraries;
    // This local hides the function music for the rest of the test.
    const kit::sound music = kit::noise(0.5) + kit::tone(1000, 0.1, 1);
    const std::wstring file = kit::fixtures::encoded(L"wav", music, {"-c:a", "pcm_f32le"});
    EXPECT_EQ(track_reader(file, resolution_int16).read(), music);
    EXPECT_EQ(track_reader(file, resolution_int24).read(), music);
    EXPECT_EQ(track_reader(file, resolution_int32).read(), music);
}

TEST(decoding, an_adif_file_sounds_like_its_frames_in_adts) {
    kit::loaded_libraries libraries;
    const std::wstring adts = kit::fixtures::encoded(L"aac", music(3), {"-aac_pns", 0}),
                       adif = kit::temp_path(L"a.aac");
    // Each ADTS frame has a 7-byte header whose 13-bit size counts the header too. The script
    // drops these headers and joins the rest behind a single ADIF header. Its 90 bits are padded
    // with 6 zeros to a whole byte and then with one zero byte more, which makes 13 bytes.
    kit::python(R"(
rest, frames = open(sys.argv[1], 'rb').read(), b''
while rest:
    size = int.from_bytes(rest[3:6], 'big') >> 5 & 0x1FFF
    rest, frames = rest[size:], frames + rest[7:size]
# A constant bit rate, and one program: low complexity, 44100 Hz, a front pair.
bits = f'0000{len(frames) * 8 // 3:023b}' + '0' * 24 + '0000' '01' '0100' '0001' + '0' * 20 + '10000'
bits += '0' * (-len(bits) % 8 + 8)
open(sys.argv[2], 'wb').write(b'ADIF' + int(bits, 2).to_bytes(len(bits) // 8, 'big') + frames)
)",
                {adts, adif});
    const kit::sound expected = track_reader(adts).read();
    track_reader track(adif);

    EXPECT_EQ(track.read(), expected);
    EXPECT_NEAR(track.format().duration, 3.5, 0.01);
    track.decoder->seek(2);
    // The seek has to land on sample 88,200 exactly, although ADIF frames have no headers to
    // search for.
    EXPECT_EQ(track.read(), expected.slice(2 * 44100));
    EXPECT_EQ(track_tag(adif).row(L"AAC Header Type"), L"ADIF");
}

TEST(decoding, a_vbr_mp3_without_a_frame_count_plays_on_after_a_seek_past_its_estimated_length) {
    kit::loaded_libraries libraries;
    // Loud frames first make the length that the first frame suggests much too short.
    const std::wstring file =
        kit::fixtures::encoded(L"mp3", kit::noise(1) + kit::tone(440, 5, 0.2), {"-q:a", 0, "-write_xing", 0});
    const kit::sound reference = kit::ffmpeg::decode(file);
    track_reader track(file);
    // The rest proves something only if the estimate is too short: the sound lasts 6 seconds, so
    // 4.5 lies past the estimated end but within the audio.
    ASSERT_LT(track.format().duration, 4);

    track.decoder->seek(4.5);
    const kit::sound played = track.read();
    EXPECT_NEAR(played.seconds(), reference.seconds() - 4.5, 0.05);
    EXPECT_GT(kit::aligned_snr(reference.between(4.5, 5.5), played.between(0, 1)), 30);
}

// Whether the row is read from the track's configuration or from its first frames, as for mono and low rates, where
// PS or SBR may hide in them.
TEST(decoding, an_mp4_row_tells_the_format_that_its_track_plays_in) {
    kit::loaded_libraries libraries;
    const kit::command layouts[] = {{"-ac", 1}, {"-ar", 22050}, {"-ar", 8000, "-ac", 1}, {"-ar", 48000, "-ac", 6}};
    for (const kit::command& options : layouts) {
        const std::wstring file = kit::fixtures::encoded(L"m4a", music(1), options);
        const track_reader track(file);
        const list_info row = tracks_of(file).at(0);
        SCOPED_TRACE(std::to_string(track.format().samplerate) + " Hz, " + std::to_string(track.format().channels));
        // The row is held to what the decoder delivers rather than to the encoder's options, since
        // that is what the user hears.
        EXPECT_EQ(row.samplerate, track.format().samplerate);
        EXPECT_EQ(row.channels, track.format().channels);
        EXPECT_NEAR(row.length, track.format().duration, 0.01);
        EXPECT_EQ(row.bitrate, int(track.format().bitrate));
    }
}

TEST(decoding, an_mp4_track_number_comes_without_the_total) {
    kit::loaded_libraries libraries;
    // MP4 tags keep the number and the total together, here 3 of 12, and the field shows the
    // number alone.
    EXPECT_EQ(track_tag(kit::fixtures::encoded(L"m4a", music(0.2), {"-metadata", "track=3/12"}))[L"Track"], L"3");
}

} // namespace
