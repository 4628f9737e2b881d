/*
 * Checks how an MPEG audio header is found, measured and used for seeking. Some tests encode noise
 * with ffmpeg and take ffprobe's figures as the truth; others build streams byte by byte, so that
 * offsets and lengths can be worked out by hand. Files mostly pass through examine(), which hands
 * back the parsed header or nothing, while the seeking tests then give its data offset, or a known
 * one, to a seek table.
 */
#include "tests/common/tags/tagged_file.h"

#include "common/tags/mpeg_header.h"
#include "common/tags/mpeg_seek.h"

namespace {

using namespace std::string_literals;

class mpeg : public file_test {
protected:
    // Starts from position 3 rather than 0, so a set_stream() that rewinds the stream instead of
    // restoring its position is noticed. An empty result means that no audio was recognised.
    static std::optional<mpeg_header> examine(const std::wstring& path) {
        auto file = open(path);
        file->seek(3, SEEK_SET);
        mpeg_header header;
        const bool found = header.set_stream(file.get());
        EXPECT_EQ(file->tell(), 3);
        return found ? std::optional(header) : std::nullopt;
    }

    static std::wstring noise(std::wstring_view extension, const kit::command& options) {
        const auto path = kit::unique_temp_path(extension);
        // The tremolo swings the loudness once every five seconds at full depth, so a variable
        // bitrate encoder has a reason to change its frame sizes over the 40 seconds.
        kit::output_of(kit::command{"ffmpeg", "-f", "lavfi", "-i", "anoisesrc=d=40:r=44100,tremolo=f=0.2:d=1"} +
                       options + kit::command{path});
        return path;
    }
};

// MPEG-1 Layer III at 128 kbit/s and 44100 Hz, with `info` where a Xing or VBRI header would lie.
std::string frame(const std::string& info = "") {
    // The four header bytes and 32 bytes of stereo side information put `info` at offset 36, which
    // is where a reader looks for it.
    std::string bytes = "\xff\xfb\x90\x05" + std::string(32, '\0') + info;
    // A frame without padding has 144 * 128000 / 44100 = 417 bytes, rounded down. The next header
    // must begin exactly there, or the frames do not chain.
    bytes.resize(417);
    return bytes;
}

// Zero gives an empty string; a negative count would not end the loop properly, so callers pass
// none.
std::string frames(int count) {
    std::string bytes;
    while (count--)
        bytes += frame();
    return bytes;
}

TEST_F(mpeg, length_and_bitrate_agree_with_ffprobe) {
    // Rows that leave out `xing` expect false. The 192k row lets ffmpeg write its default header,
    // and that one, marked Info for a constant bitrate, must not be reported as Xing.
    const struct {
        const wchar_t* extension;
        kit::command options;
        int layer;
        float version;
        bool xing;
    } cases[] = {
        {L"mp3", {"-ac", 2, "-b:a", "128k", "-write_xing", 0}, 3, 1},
        {L"mp3", {"-ac", 2, "-b:a", "192k"}, 3, 1},
        {L"mp3", {"-ar", 8000, "-b:a", "16k", "-write_xing", 0}, 3, 2.5},
        {L"mp2", {"-ac", 2, "-ar", 24000, "-b:a", "96k"}, 2, 2},
        {L"mp3", {"-ac", 2, "-q:a", 4}, 3, 1, true},
        {L"mp3", {"-q:a", 4}, 3, 1, true},
        {L"mp3", {"-ac", 2, "-ar", 22050, "-q:a", 4}, 3, 2, true},
        {L"mp3", {"-ar", 22050, "-q:a", 4}, 3, 2, true},
        {L"wav", {"-ac", 2, "-c:a", "libmp3lame", "-b:a", "160k"}, 3, 1},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(&example - cases);
        const auto file = noise(example.extension, example.options);
        const auto probe = [&](const char* entry) { return std::stod(kit::ffmpeg::probe(file, entry)); };
        const auto header = examine(file);
        ASSERT_TRUE(header);
        // At 44100 Hz two frames last 2 * 1152 / 44100 = 0.052 s, so the margin allows for little
        // more than encoder padding.
        EXPECT_NEAR(header->get_length(), probe("format=duration"), 0.06);
        // ffprobe answers in bit/s and get_bitrate() in kbit/s.
        EXPECT_NEAR(header->get_bitrate(), probe("stream=bit_rate") / 1000, 1);
        EXPECT_EQ(header->get_samplerate(), probe("stream=sample_rate"));
        EXPECT_EQ(header->get_channels(), probe("stream=channels"));
        EXPECT_EQ(header->get_layer(), example.layer);
        EXPECT_EQ(header->get_version(), example.version);
        EXPECT_EQ(header->xing_header(), example.xing);
    }
}

TEST_F(mpeg, the_first_frame_is_found_behind_whatever_precedes_it) {
    // Frames inside a tag or chunk are not the audio.
    const std::string decoy = frames(2);
    // The sizes lead exactly past the decoy of 2 * 417 = 834 bytes: 6 * 128 + 0x42 in the ID3 tag,
    // with seven bits to a byte, and 0x342 in the JUNK chunks. The fmt chunk has an odd size of 3,
    // so a padding byte follows it. The data chunk claims 257 bytes, less than one frame, and its
    // audio is still accepted.
    const std::pair<const char*, std::string> prefixes[] = {
        {"ID3v2 with a footer", "ID3\4\0\x10\0\0\6\x42"s + decoy + std::string(10, '\0')},
        {"a lone header", "\xff\xfb\x90\0 and junk"s},
        {"WAVE", "RIFF\0\0\0\0WAVEfmt \3\0\0\0\x55\0\0\0JUNK\x42\3\0\0"s + decoy + "data\1\1\0\0"s},
        {"RMP3", "RIFF\0\0\0\0RMP3JUNK\x42\3\0\0"s + decoy + "data\1\1\0\0"s},
    };
    for (const auto& [what, prefix] : prefixes) {
        const auto header = examine(kit::temp_file(L"a.mp3", prefix + frames(3)));
        ASSERT_TRUE(header) << what;
        EXPECT_EQ(header->get_data_offset(), std::ssize(prefix)) << what;
        EXPECT_EQ(header->get_frame_length(), 417);
        EXPECT_EQ(header->get_mode().wstr(), L"Stereo");
        EXPECT_EQ(header->get_emphasis().wstr(), L"50/15 ms");
    }
    // A header or frame with no successor is not enough evidence of audio. In the last case the
    // tag claims to reach far beyond the end of the file, so the frames after its header belong to
    // the tag.
    for (const std::string& bytes : {"\xff\xfb\x90\0"s, frame(), "ID3\3\0\0\x7f\x7f\x7f\x7f"s + frames(3)})
        EXPECT_FALSE(examine(kit::temp_file(L"a.mp3", bytes)));
}

TEST_F(mpeg, a_header_without_a_frame_count_falls_back_on_the_first_frame) {
    // The flags announce a frame count, but the count is 0. Length, table of contents and VBRI
    // position then come out as 0, while the bitrate is that of the frame itself.
    const auto header = examine(kit::temp_file(L"a.mp3", frame("Xing\0\0\0\1\0\0\0\0"s) + frames(3)));
    ASSERT_TRUE(header && header->xing_header());
    EXPECT_EQ(header->get_length(), 0);
    EXPECT_EQ(header->get_bitrate(), 128);
    EXPECT_EQ(header->get_frame_length(), 417);
    EXPECT_EQ(header->get_toc(99), 0);
    EXPECT_EQ(header->seek_vbri(1000), 0);
}

TEST_F(mpeg, a_vbri_table_gives_length_and_positions) {
    const std::string hundred_frames = "VBRI" + std::string(10, '\0') + "\0\0\0\x64"s;
    // Two stretches of 50 frames, with 5000 and 10000 bytes.
    const auto header =
        examine(kit::temp_file(L"a.mp3", frame(hundred_frames + "\0\1\0\x64\0\1\0\x32\x32\x64"s) + frames(3)));
    ASSERT_TRUE(header && header->vbri_header());
    EXPECT_DOUBLE_EQ(header->get_length(), 100 * 1152 / 44100.0);
    // One second is 1000 ms * 44100 / 1152 = 38.28 frames, cut to 38, at 5000 / 50 = 100 bytes
    // each. Two seconds give frame 76, which is 26 frames into the second stretch at 200 bytes
    // each.
    EXPECT_EQ(header->seek_vbri(1000), 38 * 100);
    EXPECT_EQ(header->seek_vbri(2000), 5000 + 26 * 200);

    // This table claims 65535 entries of four bytes, far more than the file holds. The table is
    // rejected, but the audio is still recognised.
    const auto overlong =
        examine(kit::temp_file(L"a.mp3", frame(hundred_frames + "\xff\xff\0\1\0\4\0\1"s) + frames(3)));
    ASSERT_TRUE(overlong);
    EXPECT_FALSE(overlong->vbri_header());
}

TEST_F(mpeg, a_live_stream_is_examined_without_consuming_it) {
    // A source that cannot seek and has no known size. Any read() fails the test, because bytes
    // taken here would be lost to the decoder.
    struct trickle : static_component<stream> {
        bool open(const wchar_t*) override { return true; }
        void close() override {}
        int read(void*, int) override { return ADD_FAILURE(), 0; }
        int peek(void* buffer, int bytes) override {
            // Each peek brings one more frame. The first shows 4 + 417 = 421 bytes, ending just
            // where the second header would begin, so the search has to peek again before it can
            // confirm the first frame.
            arrived += frame();
            return int(arrived.copy(static_cast<char*>(buffer), bytes));
        }
        int seek(std::int64_t, int) override { return -1; }
        std::int64_t get_size() override { return -1; }
        bool can_seek() override { return false; }
        std::int64_t tell() override { return 0; }
        int get_buffered() override { return int(arrived.size()); }
        bool is_finished() override { return arrived.size() > 800; }

        std::string arrived = "junk";
    } source;

    mpeg_header header;
    ASSERT_TRUE(header.set_stream(&source));
    EXPECT_EQ(header.get_data_offset(), 4);
    EXPECT_EQ(header.get_length(), 0);
}

TEST_F(mpeg, seeking_lands_on_the_packets_that_ffprobe_lists) {
    const auto path = noise(L"mp3", {"-q:a", 4, "-write_xing", 0});
    auto file = open(path);
    mpeg_seek table;
    table.init(examine(path)->get_data_offset());
    // These ffprobe options print bare numbers, one packet position to a line, which the stream
    // iterator can read directly.
    std::istringstream listing(
        kit::output_of({"ffprobe", "-show_entries", "packet=pos", "-of", "default=nw=1:nk=1", path}));
    const std::vector<std::int64_t> positions(std::istream_iterator<std::int64_t>(listing), {});

    // The expected frame is the first that starts at or after the time: 1.0 s is 38.28 frames,
    // hence index 39. Going from 31.0 back to 2.0 checks that the table also serves times before
    // the last one asked for.
    for (double seconds : {0.0, 1.0, 1.1, 31.0, 2.0, 39.0})
        EXPECT_EQ(table.seek(file.get(), seconds), positions.at(std::size_t(std::ceil(seconds * 44100 / 1152))))
            << seconds;
    // Times past the end give the end of the file, and a time that is no number gives the first
    // frame. The stream itself stays at 0 throughout.
    EXPECT_EQ(table.seek(file.get(), 1e9), file->get_size());
    EXPECT_EQ(table.seek(file.get(), NAN), positions.front());
    EXPECT_EQ(file->tell(), 0);
}

TEST_F(mpeg, seeking_counts_the_bytes_between_frames) {
    auto file = open(kit::temp_file(L"a.mp3", "tag" + frames(4) + std::string(378, '\0') + frames(50)));
    mpeg_seek table;
    table.init(3);
    // Frame 39 lies in the second run, so its position includes the 3 bytes in front and the 378
    // zeros after the fourth frame.
    EXPECT_EQ(table.seek(file.get(), 1.0), 3 + 378 + 417 * 39);
}

TEST_F(mpeg, an_info_frame_and_a_trailing_tag_do_not_count_towards_a_constant_bitrate) {
    // At 64 kbit/s a frame has 144 * 64000 / 44100 = 208 bytes, so the frame is cut to match the
    // bitrate byte changed below. Its Info header counts 10 frames.
    std::string info_at_64k = frame("Info\0\0\0\x01\0\0\0\x0a"s).substr(0, 208);
    info_at_64k[2] = '\x50';

    const auto header = examine(kit::temp_file(L"a.mp3", info_at_64k + frames(10) + std::string(5000, 't')));

    ASSERT_TRUE(header);
    // The rate must come from the audio frames, not from the 64 kbit/s Info frame. Counting the
    // 5000 trailing bytes as audio would add about 0.31 s to the length.
    EXPECT_EQ(header->get_bitrate(), 128);
    EXPECT_DOUBLE_EQ(header->get_length(), 10 * 1152 / 44100.0);
}

} // namespace
