/*
 * Checks the frame writers from make_frame_writer against real encoded streams and hand-built MPEG
 * frames. Both tests go through save, which feeds a writer in uneven pieces and returns the file
 * it left together with its count and duration. The first test takes its expected packet count
 * from ffprobe, the second works out lengths and durations from the header fields.
 */
#include "plugins/utility/vumo_ripper/frame_counting_writer.h"
#include "tests/kit/files.h"
#include "tests/kit/fixtures.h"
#include "tests/kit/tools.h"

#include <gmock/gmock.h>

#include <random>

namespace {

using namespace std::string_literals;

struct saved {
    std::string bytes;
    double seconds;
    int frames;
};

// Feeds the bytes in pieces of random sizes, from 1 byte up, so that headers and frames fall across calls.
saved save(std::string_view content_type, const std::string& stream_bytes) {
    const std::wstring path = kit::unique_temp_path(L"bin");
    std::FILE* file = _wfopen(path.c_str(), L"wb");
    // Widening char by char is enough here because the content types are plain ASCII.
    auto writer = make_frame_writer(std::wstring(content_type.begin(), content_type.end()), file);
    if (!writer)
        throw std::runtime_error("no writer");
    // The fixed seed gives the same split in each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (std::size_t at = 0; at < stream_bytes.size();) {
        const std::size_t piece = std::min<std::size_t>(stream_bytes.size() - at, 1 + random() % 700);
        EXPECT_TRUE(writer->write(stream_bytes.data() + at, piece));
        at += piece;
    }
    // The figures are taken from the writer while its file is open. The bytes are read only after
    // fclose, which flushes what stdio still buffers.
    const saved result{"", writer->saved_seconds(), writer->frame_count()};
    std::fclose(file);
    return {kit::read_file(path), result.seconds, result.frames};
}

int packets_of(const std::wstring& file) {
    return std::stoi(kit::output_of({"ffprobe", "-v", "error", "-count_packets", "-select_streams", "a:0",
                                     "-show_entries", "stream=nb_read_packets", "-of", "csv=p=0", file}));
}

TEST(frame_counting_writer, keeps_every_frame_of_a_real_stream_and_drops_what_lies_between) {
    struct row {
        const char* content_type;
        const wchar_t* extension;
        kit::command options;
        int samples;
    };
    const row rows[] = {
        {"audio/mpeg", L"mp3", {"-id3v2_version", 0, "-write_xing", 0}, 1152},
        {"audio/aacp", L"aac", {}, 1024},
        {"audio/ac3", L"ac3", {}, 1536},
    };
    for (const row& each : rows) {
        const std::wstring source = kit::fixtures::encoded(each.extension, kit::tone(440, 2.0), each.options);
        const std::string frames = kit::read_file(source);
        // The s suffix keeps the zero bytes: as a plain C string the tail would end before its
        // first character.
        const saved result = save(each.content_type, "junk\x01\x02"s + frames + "\x00\x00more junk"s);
        EXPECT_EQ(result.bytes, frames) << each.content_type;
        const int packets = packets_of(source);
        EXPECT_EQ(result.frames, packets) << each.content_type;
        // The tone is counted at 44100 Hz, so 77 packets of 1152 samples would make 88704 / 44100,
        // or about 2.011 s.
        EXPECT_NEAR(result.seconds, packets * double(each.samples) / 44100, 1e-9) << each.content_type;
    }
}

TEST(frame_counting_writer, measures_mpeg_frames_by_their_headers_and_refuses_layer_one) {
    struct row {
        std::string header;
        std::size_t length;
        double seconds;
    };
    // A Layer II or MPEG-1 Layer III frame takes 144 * bit rate / sample rate bytes, rounded down,
    // plus one for padding: 144 * 128000 / 44100 gives 417, and 144 * 64000 / 24000 gives 384.
    const row rows[] = {
        {"\xFF\xFB\x90\x00"s, 417, 1152.0 / 44100}, // MPEG-1 Layer III, 128 kbit/s, 44100 Hz
        {"\xFF\xFB\x92\x00"s, 418, 1152.0 / 44100}, // the same with padding
        {"\xFF\xF5\x84\x00"s, 384, 0.048},          // MPEG-2 Layer II, 64 kbit/s, 24000 Hz
    };
    for (const row& each : rows) {
        // The length includes the four header bytes. The filler holds no 0xFF, so no second frame
        // start can appear inside a frame.
        const std::string frame = each.header + std::string(each.length - 4, '\x11');
        const saved result = save("audio/mpeg", frame + frame);
        EXPECT_EQ(result.bytes.size(), 2 * each.length);
        EXPECT_NEAR(result.seconds, 2 * each.seconds, 1e-12);
    }
    // The second byte, 0xFF instead of 0xFB, sets both layer bits, which marks Layer I.
    const std::string layer_one = "\xFF\xFF\x90\x00"s + std::string(412, '\x11');
    EXPECT_EQ(save("audio/mpeg", layer_one).frames, 0);
    EXPECT_EQ(make_frame_writer(L"audio/ogg", nullptr), nullptr);
}

} // namespace
