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

// One sound to encode and what ffprobe should say of the file. The settings hold an index into the
// writer's own table, not a rate: index 8 of the MP2 writer stands for 160 kbps, index 3 for 64.
struct format_case {
    const wchar_t* writer;
    const wchar_t* section; // of the file use
    std::vector<std::pair<const wchar_t*, int>> settings;
    int rate, channels;
    std::string codec;
    int kbps;          // 0 where the bit rate follows from a quality
    bool exact = true; // false where ffprobe estimates the bit rate from the file's size
};

// The AC-3 rows at 48000, 22050 and 11025 Hz sit at the highest rate the format allows there, 640,
// 320 and 160 kbps: each halving of the sample rate halves the limit.
const format_case formats[] = {
    {L"MP2 Encoder (Based ffmpeg)", L"mp2 file encoder", {{L"bitrate", 8}}, 44100, 2, "mp2", 160},
    {L"MP2 Encoder (Based ffmpeg)", L"mp2 file encoder", {{L"bitrate", 3}}, 48000, 1, "mp2", 64},
    {L"MP2 Encoder (Based ffmpeg)", L"mp2 file encoder", {{L"bitrate", 8}}, 22050, 2, "mp2", 160},
    {L"AC3 Encoder (Based ffmpeg)", L"ac3 file encoder", {{L"bitrate", 10}}, 44100, 2, "ac3", 192},
    {L"AC3 Encoder (Based ffmpeg)", L"ac3 file encoder", {{L"bitrate", 13}}, 22050, 2, "ac3", 320},
    {L"AC3 Encoder (Based ffmpeg)", L"ac3 file encoder", {{L"bitrate", 9}}, 11025, 1, "ac3", 160},
    {L"AC3 Encoder (Based ffmpeg)", L"ac3 file encoder", {{L"bitrate", 18}}, 48000, 5, "ac3", 640},
    {L"AAC Encoder (Based ffmpeg)", L"aac file encoder", {{L"bitrate_mode", 0}}, 44100, 2, "aac", 0},
    {L"AAC Encoder (Based ffmpeg)",
     L"aac file encoder",
     {{L"bitrate_mode", 1}, {L"bitrate", 8}},
     48000,
     2,
     "aac",
     128,
     false},
    {L"AAC Encoder (Based ffmpeg)",
     L"aac file encoder",
     {{L"bitrate_mode", 1}, {L"bitrate", 4}},
     22050,
     1,
     "aac",
     32,
     false},
    {L"AAC Encoder (Based ffmpeg)",
     L"aac file encoder",
     {{L"bitrate_mode", 1}, {L"bitrate", 9}},
     44100,
     4,
     "aac",
     384,
     false},
    {L"MP3 Encoder (Based LAME)", L"lame file encoder", {{L"bitrate", 8}}, 44100, 2, "mp3", 128},
    {L"MP3 Encoder (Based LAME)", L"lame file encoder", {{L"bitrate", 9}}, 22050, 1, "mp3", 160},
    {L"WMA Encoder (Based ffmpeg)", L"wma file encoder", {{L"profile", 5}}, 44100, 2, "wmav2", 128},
    {L"WMA Encoder (Based ffmpeg)", L"wma file encoder", {{L"profile", 1}}, 22050, 1, "wmav2", 48},
};

// mutagen takes any file with ID3 in front for MP3, so its ID3 reader is asked directly.
std::string id3_frames(const std::wstring& file) {
    // Prints one "key=value" line for each frame, sorted by key, so a test can compare the whole
    // tag with one fixed string whatever the order in the file.
    return kit::python("import sys, mutagen.id3\n"
                       "for key, frame in sorted(mutagen.id3.ID3(sys.argv[1]).items()): print(key + '=' + str(frame))",
                       {file});
}

class encoders : public testing::Test {
protected:
    kit::loaded_libraries libraries;
};

TEST_F(encoders, files_have_the_chosen_format_and_decode_to_the_source) {
    for (const format_case& row : formats) {
        SCOPED_TRACE(testing::Message() << to_utf8(row.writer) << " " << row.rate << " Hz " << row.channels);
        // Settings stay stored from row to row, so a row has to name each one its result depends
        // on. The first AAC row sets only the mode, as its bit rate is not checked.
        for (auto [key, value] : row.settings)
            store_setting(row.section, key, value);
        auto encoder = core::create_writer(row.writer);
        const kit::sound source = test_sound(row.rate, row.channels);
        ASSERT_EQ(encode(*encoder, writer_use::file, kit::temp_path(L"변환"), source).closed, 0);
        // The path given to encode has no extension and the writer completes it, so the real name
        // has to be asked for.
        const std::wstring file = encoder->get_file_path();

        EXPECT_EQ(kit::ffmpeg::probe(file, "stream=codec_name,sample_rate,channels"),
                  row.codec + "\n" + std::to_string(row.rate) + "\n" + std::to_string(row.channels));
        // Where the stream's own figure cannot be used, the rate of the whole file is taken with
        // 15 per cent of tolerance: 128 kbps passes between 108800 and 147200. An exact row allows
        // no difference at all.
        const double bit_rate = std::stod(kit::ffmpeg::probe(file, row.exact ? "stream=bit_rate" : "format=bit_rate"));
        if (row.kbps) {
            EXPECT_NEAR(bit_rate, row.kbps * 1000, row.exact ? 0 : row.kbps * 150);
        }
        const kit::sound decoded = kit::ffmpeg::decode(file);
        // A decoder may put some delay before the sound, so the two are lined up before they are
        // compared. What remains must cover the whole source and exceed it by less than a fifth of
        // a second, 8820 frames at 44100 Hz.
        const decoded_alignment found = align(source, decoded);
        if (row.codec == "mp3") {
            EXPECT_EQ(decoded.frames(), source.frames()) << "the information frame tells the delay and padding";
        }
        EXPECT_GE(found.aligned.frames(), source.frames()) << "the end was dropped";
        EXPECT_LT(found.aligned.frames(), source.frames() + std::size_t(row.rate) / 5) << found.delay;
        // The middle is measured away from the start and the end, where codecs are at their worst.
        // The last 50 ms get their own, lower bar, so that lost or damaged final frames cannot
        // hide behind a good middle.
        EXPECT_GT(kit::snr(source.between(0.2, 0.8), found.aligned.between(0.2, 0.8)), 20.0);
        const double end = source.seconds();
        EXPECT_GT(kit::snr(source.between(end - 0.05, end), found.aligned.between(end - 0.05, end)), 15.0);
        DeleteFileW(file.c_str());
    }
}

TEST_F(encoders, each_channel_keeps_its_speaker) {
    // Front left, right and centre, LFE, back left and right; the LFE's tone is low enough to pass its filter.
    const std::vector<double> six = {440, 550, 660, 70, 880, 990};
    const std::pair<const wchar_t*, int> cases[] = {{L"AC3 Encoder (Based ffmpeg)", 6},
                                                    {L"AAC Encoder (Based ffmpeg)", 6},
                                                    {L"AAC Encoder (Based ffmpeg)", 5},
                                                    {L"AAC Encoder (Based ffmpeg)", 4}};
    // Each speaker gets a tone of its own, at least 110 Hz from the others. With a tolerance of 2
    // Hz, two exchanged channels cannot pass for each other.
    for (auto [name, channels] : cases) {
        std::vector<double> hertz = six;
        if (channels == 5)
            hertz = {440, 550, 660, 880, 990}; // no LFE
        if (channels == 4)
            hertz = {440, 550, 880, 990}; // left, right, back left, back right
        auto encoder = core::create_writer(name);
        ASSERT_EQ(
            encode(*encoder, writer_use::file, kit::temp_path(L"speakers"), kit::tones(hertz, 1.5, 0.3, 48000)).closed,
            0);
        const kit::sound decoded = kit::ffmpeg::decode(encoder->get_file_path());
        ASSERT_EQ(decoded.channels, channels) << to_utf8(name);
        for (int channel = 0; channel < channels; ++channel)
            EXPECT_NEAR(kit::dominant_frequency(decoded.channel(channel).between(0.3, 1.3)), hertz[channel], 2)
                << to_utf8(name) << " " << channels << " channel " << channel;
    }
}

TEST_F(encoders, aac_codes_a_low_frequency_channel_only_when_asked) {
    // The fourth tone is one that the low-frequency channel's filter takes away.
    const std::vector<double> hertz = {440, 550, 660, 1000, 880, 990};
    // Without the setting all six tones must survive, the 1000 Hz one included, which shows that
    // channel 3 was coded as an ordinary channel.
    for (int use_lfe : {0, 1}) {
        store_setting(L"aac file encoder", L"use_lfe", use_lfe);
        auto encoder = core::create_writer(L"AAC Encoder (Based ffmpeg)");
        ASSERT_EQ(encode(*encoder, writer_use::file, kit::temp_path(L"six"), kit::tones(hertz, 1.5, 0.3, 48000)).closed,
                  0);
        const kit::sound decoded = kit::ffmpeg::decode(encoder->get_file_path());
        ASSERT_EQ(decoded.channels, 6);
        for (int channel = 0; channel < 6; ++channel) {
            const double found = kit::dominant_frequency(decoded.channel(channel).between(0.3, 1.3));
            const bool filtered = use_lfe && channel == 3;
            // This tests both directions at once. An ordinary channel must be within 2 Hz of its
            // tone, and the filtered one must not be: finding 1000 Hz in channel 3 with use_lfe at
            // 1 is a failure.
            EXPECT_EQ(std::abs(found - hertz[channel]) < 2, !filtered)
                << "use_lfe " << use_lfe << ", channel " << channel << ": " << found << " Hz";
        }
        // The layout may be called 5.1 exactly when the low-frequency channel was asked for; any
        // other answer is right for 0.
        EXPECT_EQ(kit::ffmpeg::probe(encoder->get_file_path(), "stream=channel_layout") == "5.1", use_lfe == 1);
        DeleteFileW(encoder->get_file_path());
    }
}

TEST_F(encoders, a_broadcast_takes_the_same_stream_and_no_file_is_written) {
    const kit::sound source = test_sound(44100, 2);
    for (const wchar_t* name : {L"MP2 Encoder (Based ffmpeg)", L"AC3 Encoder (Based ffmpeg)",
                                L"AAC Encoder (Based ffmpeg)", L"MP3 Encoder (Based LAME)"}) {
        auto encoder = core::create_writer(name);
        ASSERT_TRUE(encoder->supports_cast());
        const std::string cast = cast_bytes(*encoder, source);
        EXPECT_TRUE(kit::names_in(kit::temp_path(L"")).empty()) << to_utf8(name);
        EXPECT_FALSE(kit::exists(L"c:\\dummy." + std::wstring(encoder->get_extension())));

        ASSERT_EQ(encode(*encoder, writer_use::file, kit::temp_path(L"file"), source).closed, 0);
        // A file of MP3 begins with a frame that tells the delay; a broadcast cannot go back to write it.
        const std::string file = kit::read_file(encoder->get_file_path());
        // A Layer III frame at 128 kbps and 44100 Hz takes 144 * 128000 / 44100 = 417 bytes,
        // rounded down, when it has no padding. The other writers put nothing in front, so their
        // files equal the broadcast byte for byte.
        const std::size_t information = encoder->get_extension() == std::wstring(L"mp3") ? 417 : 0;
        EXPECT_EQ(file.size(), cast.size() + information) << to_utf8(name);
        EXPECT_TRUE(file.ends_with(cast)) << to_utf8(name);
        // The next writer's broadcast expects an empty temporary folder, so this file has to go
        // first.
        DeleteFileW(encoder->get_file_path());
    }
}

TEST_F(encoders, refuse_what_their_format_cannot_carry) {
    struct format_limit {
        const wchar_t* writer;
        const wchar_t* section;
        int bitrate_index, rate, channels;
        int written;
    };
    // The rows with 0 mark the edge next to a refusal. At 22050 Hz, MP2 takes index 8 (160 kbps)
    // but not 9, and AC-3 takes index 13 (320 kbps) but not 14. The rest fail on channels or rate:
    // 44101 Hz, for example, is not among the rates AAC can name.
    const format_limit limits[] = {
        {L"MP2 Encoder (Based ffmpeg)", L"mp2 file encoder", 8, 8000, 2, -1},
        {L"MP2 Encoder (Based ffmpeg)", L"mp2 file encoder", 8, 44100, 6, -1},
        {L"MP2 Encoder (Based ffmpeg)", L"mp2 file encoder", 9, 22050, 2, -1},
        {L"MP2 Encoder (Based ffmpeg)", L"mp2 file encoder", 8, 22050, 2, 0},
        {L"AC3 Encoder (Based ffmpeg)", L"ac3 file encoder", 14, 22050, 2, -1},
        {L"AC3 Encoder (Based ffmpeg)", L"ac3 file encoder", 13, 22050, 2, 0},
        {L"AC3 Encoder (Based ffmpeg)", L"ac3 file encoder", 10, 44100, 7, -1},
        {L"AC3 Encoder (Based ffmpeg)", L"ac3 file encoder", 10, 96000, 2, -1},
        {L"AAC Encoder (Based ffmpeg)", L"aac file encoder", 0, 44100, 9, -1},
        {L"AAC Encoder (Based ffmpeg)", L"aac file encoder", 0, 44101, 2, -1},
    };
    for (const format_limit& limit : limits) {
        store_setting(limit.section, L"bitrate", limit.bitrate_index);
        auto encoder = core::create_writer(limit.writer);
        const writing result = encode(*encoder, writer_use::file, kit::temp_path(L"limit"),
                                      kit::tone(440, 0.1, 0.5, limit.rate, limit.channels));
        EXPECT_EQ(result.written, limit.written) << to_utf8(limit.writer) << " " << limit.rate << " " << limit.channels;
        // Closing has to repeat the failure, so a caller that looks only at the result of close
        // still learns of it.
        EXPECT_EQ(result.closed, limit.written) << "a refused stream is not reported as written";
        DeleteFileW(encoder->get_file_path());
    }
}

TEST_F(encoders, leave_no_file_that_no_audio_reached) {
    for (const wchar_t* name :
         {L"MP2 Encoder (Based ffmpeg)", L"AC3 Encoder (Based ffmpeg)", L"AAC Encoder (Based ffmpeg)",
          L"MP3 Encoder (Based LAME)", L"WMA Encoder (Based ffmpeg)"}) {
        auto encoder = core::create_writer(name);
        source_fields fields({{L"TITLE", L"제목"}, {L"ARTIST", L"가수"}});
        // Opening succeeds and there are fields to tag, but no audio follows. Closing is then no
        // error, and a file made of a tag alone must not remain.
        ASSERT_TRUE(encoder->open(writer_use::record, kit::temp_path(L"빈 녹음").c_str(), &fields));
        EXPECT_EQ(encoder->close(), 0) << to_utf8(name);
        EXPECT_FALSE(kit::exists(encoder->get_file_path())) << to_utf8(name);

        // Nine channels are too many for all five writers, so the refusal comes at the write,
        // after the file was opened. Its remains must be gone after close.
        const writing refused =
            encode(*encoder, writer_use::file, kit::temp_path(L"거절"), kit::tone(440, 0.1, 0.5, 44100, 9));
        EXPECT_EQ(refused.written, -1) << to_utf8(name);
        EXPECT_FALSE(kit::exists(encoder->get_file_path())) << to_utf8(name);
    }
    // Looks at the whole folder, so a leftover under any other name is caught too.
    EXPECT_TRUE(kit::names_in(kit::temp_path(L"")).empty());
}

// The expected rates are the defaults and not the nearest valid entries: clamping would turn 99
// into the highest MP2 rate and -3 into the lowest AC-3 rate. Index 14 is the first one past the
// fourteen Layer III rates.
TEST_F(encoders, a_stored_index_outside_the_table_gives_the_default) {
    store_setting(L"mp2 file encoder", L"bitrate", 99);
    store_setting(L"ac3 file encoder", L"bitrate", -3);
    store_setting(L"lame file encoder", L"bitrate", 14);
    store_setting(L"wma file encoder", L"profile", 16); // the lossless profile, which cannot be written
    for (auto [name, kbps] :
         {std::pair(L"MP2 Encoder (Based ffmpeg)", "160000"), std::pair(L"AC3 Encoder (Based ffmpeg)", "192000"),
          std::pair(L"MP3 Encoder (Based LAME)", "128000"), std::pair(L"WMA Encoder (Based ffmpeg)", "128000")}) {
        auto encoder = core::create_writer(name);
        ASSERT_EQ(encode(*encoder, writer_use::file, kit::temp_path(L"index"), kit::tone(440, 0.2)).closed, 0);
        EXPECT_EQ(kit::ffmpeg::probe(encoder->get_file_path(), "stream=bit_rate"), kbps);
    }
}

TEST_F(encoders, wider_samples_arrive_as_16_bits) {
    const kit::sound source = test_sound(48000, 2); // below half of full scale, where the scaling rounds back exactly
    auto encoder = core::create_writer(L"MP2 Encoder (Based ffmpeg)");
    std::string files[3];
    const int widths[] = {16, 24, 32};
    // The same writer is opened three times, so each round also shows that close leaves nothing
    // behind that would change the next file.
    for (int i = 0; i < 3; ++i) {
        const audio_format format(2, 48000, widths[i]);
        const std::string pcm = kit::to_pcm(source, widths[i]);
        ASSERT_TRUE(encoder->open(writer_use::file, kit::temp_path(L"wide").c_str(), nullptr));
        // The last block is cut to what is left, so the loop never reads past the end of the PCM.
        for (std::size_t at = 0; at < pcm.size(); at += 3000) // blocks that end inside a sample
            ASSERT_EQ(encoder->write(&format, &pcm[at], int(std::min<std::size_t>(3000, pcm.size() - at))), 0);
        ASSERT_EQ(encoder->close(), 0);
        files[i] = kit::read_file(encoder->get_file_path());
    }
    // The encoded files are compared byte for byte: 24-bit and 32-bit input must reach the encoder
    // as exactly the values that the 16-bit input had.
    EXPECT_TRUE(files[1] == files[0]);
    EXPECT_TRUE(files[2] == files[0]);
}

TEST_F(encoders, never_overwrite_a_file) {
    const std::wstring base = kit::temp_path(L"녹음");
    kit::write_file(base + L".mp2", "old");
    kit::write_file(base + L"(1).mp2", "older");
    auto encoder = core::create_writer(L"MP2 Encoder (Based ffmpeg)");
    ASSERT_EQ(encode(*encoder, writer_use::record, base, kit::tone(440, 0.1)).closed, 0);
    // The suffix is added again to the name already tried and is not counted up: with the plain
    // name and "(1)" both taken, the result is "(1)(1)" and not "(2)".
    EXPECT_EQ(encoder->get_file_path(), base + L"(1)(1).mp2");
    EXPECT_EQ(kit::read_file(base + L".mp2"), "old");
    EXPECT_EQ(kit::read_file(base + L"(1).mp2"), "older");
    EXPECT_EQ(kit::ffmpeg::probe(encoder->get_file_path(), "stream=codec_name"), "mp2");
}

TEST_F(encoders, a_full_disk_fails_the_file) {
    for (auto [library, name] : {std::pair(L"vumo_enc_mp2.dll", L"MP2 Encoder (Based ffmpeg)"),
                                 std::pair(L"vumo_enc_ac3.dll", L"AC3 Encoder (Based ffmpeg)"),
                                 std::pair(L"vumo_enc_aac.dll", L"AAC Encoder (Based ffmpeg)"),
                                 std::pair(L"vumo_enc_lame.dll", L"MP3 Encoder (Based LAME)"),
                                 std::pair(L"vumo_enc_wma.dll", L"WMA Encoder (Based ffmpeg)")}) {
        // Swaps WriteFile in this library's import table, so its writes go to a function that
        // gives out only the room set in small_disk_room.
        kit::replace_import(library, L"kernel32.dll", "WriteFile", reinterpret_cast<void*>(&kit::write_to_small_disk));
        // With no room the first write fails already; with 3000 bytes the start gets through and a
        // later write fails, as a second of MP2 at 160 kbps takes 20000 bytes. Both must be
        // reported by the write and again by close.
        for (std::int64_t room : {0, 3000}) {
            kit::small_disk_room = room;
            auto encoder = core::create_writer(name);
            const writing result = encode(*encoder, writer_use::file, kit::temp_path(L"full"), kit::tone(440, 1));
            EXPECT_EQ(result.written, -1) << to_utf8(name) << " " << room;
            EXPECT_EQ(result.closed, -1);
        }
        // Ample room with the same replacement in place must succeed, which shows that the
        // failures above came from the lack of room and not from the swap.
        kit::small_disk_room = 1'000'000;
        auto encoder = core::create_writer(name);
        EXPECT_EQ(encode(*encoder, writer_use::file, kit::temp_path(L"roomy"), kit::tone(440, 1)).closed, 0);
    }
}

TEST_F(encoders, copy_the_source_fields_into_their_files) {
    source_fields fields(
        {{L"TITLE", L"Title"}, {L"ARTIST", L"Artist"}, {L"TRACK", L"3"}, {L"replaygain_track_gain", L"-6.5 dB"}});
    for (auto [name, codec] :
         {std::pair(L"MP2 Encoder (Based ffmpeg)", "mp2"), std::pair(L"MP3 Encoder (Based LAME)", "mp3")}) {
        auto encoder = core::create_writer(name);
        ASSERT_EQ(encode(*encoder, writer_use::file, kit::temp_path(L"tagged"), kit::tone(440, 0.5), &fields).closed,
                  0);
        // A field with a frame of its own goes there, such as TRACK into TRCK; one without, like
        // the replay gain, becomes a TXXX frame that carries its name.
        EXPECT_EQ(id3_frames(encoder->get_file_path()),
                  "TIT2=Title\nTPE1=Artist\nTRCK=3\nTXXX:replaygain_track_gain=-6.5 dB")
            << to_utf8(name);
        EXPECT_EQ(kit::ffmpeg::probe(encoder->get_file_path(), "stream=codec_name"), codec);
    }
    // Raw AAC keeps its tag at the end, as APE.
    auto aac = core::create_writer(L"AAC Encoder (Based ffmpeg)");
    ASSERT_EQ(encode(*aac, writer_use::file, kit::temp_path(L"tagged"), kit::tone(440, 0.5), &fields).closed, 0);
    EXPECT_THAT(kit::mutagen::fields(aac->get_file_path()),
                testing::UnorderedElementsAre(testing::Pair("Title", "Title"), testing::Pair("Artist", "Artist"),
                                              testing::Pair("Track", "3"),
                                              testing::Pair("replaygain_track_gain", "-6.5 dB")));
    EXPECT_EQ(kit::ffmpeg::probe(aac->get_file_path(), "stream=codec_name"), "aac");
    // No tag of this library writes AC-3 files: the audio is complete, and the missing tag is reported.
    auto encoder = core::create_writer(L"AC3 Encoder (Based ffmpeg)");
    // The result of close covers the tag as well as the audio, so -1 here does not mean that the
    // file is unusable; the probe below confirms that its stream is AC-3.
    EXPECT_EQ(encode(*encoder, writer_use::file, kit::temp_path(L"untagged"), kit::tone(440, 0.5), &fields).closed, -1);
    EXPECT_EQ(kit::ffmpeg::probe(encoder->get_file_path(), "stream=codec_name"), "ac3");
}

TEST_F(encoders, wma_files_carry_their_tag_in_the_header_and_no_broadcast_is_offered) {
    source_fields fields({{L"TITLE", L"제목"},
                          {L"ARTIST", L"가수"},
                          {L"ALBUM", L"앨범"},
                          {L"TRACK", L"3"},
                          {L"replaygain_track_gain", L"-6.5 dB"}});
    auto encoder = core::create_writer(L"WMA Encoder (Based ffmpeg)");
    ASSERT_EQ(encode(*encoder, writer_use::record, kit::temp_path(L"녹음"), kit::tone(440, 0.5), &fields).closed, 0);
    // Only a superset is asked for, because the header may hold attributes besides these. The
    // names are those of the ASF format: ARTIST becomes Author and ALBUM becomes WM/AlbumTitle.
    EXPECT_THAT(kit::mutagen::fields(encoder->get_file_path()),
                testing::IsSupersetOf({testing::Pair("Title", "제목"), testing::Pair("Author", "가수"),
                                       testing::Pair("WM/AlbumTitle", "앨범"), testing::Pair("WM/TrackNumber", "3"),
                                       testing::Pair("replaygain_track_gain", "-6.5 dB")}));
    // The source has no lyrics, and a missing field must not appear as an empty attribute.
    EXPECT_THAT(kit::mutagen::fields(encoder->get_file_path()),
                testing::Not(testing::Contains(testing::Key("WM/Lyrics"))));

    // The four ways to ask about broadcasting have to agree, so that no caller is offered a use
    // that open then refuses.
    EXPECT_FALSE(encoder->supports_cast());
    EXPECT_FALSE(encoder->open(writer_use::cast, L"c:\\dummy", nullptr));
    EXPECT_EQ(encoder->get_config_page(writer_use::cast), nullptr);
    EXPECT_EQ(encoder->cast_available(), 0);
}

} // namespace
