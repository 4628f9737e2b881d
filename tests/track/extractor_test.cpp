/*
 * Cuts AAC, AC-3, MPEG and Ogg Vorbis files into time ranges and checks that the pieces hold the
 * right audio. Each test encodes noise, opens it through a cutter, which owns both extractor and
 * stream, and compares the files it cuts with the source. Frame formats are compared by the hashes
 * of their packets, as frames are copied whole; Vorbis is compared by decoded samples, since a cut
 * there may fall inside a packet. Tests that hold for every frame format run once per row of a
 * table, followed by those for one format.
 */
#include "common/core/text.h"
#include "plugins/input/file/file_stream.h"
#include "tests/kit/files.h"
#include "tests/kit/judges.h"
#include "tests/track/support.h"
#include "track/aac_extractor.h"
#include "track/ac3_extractor.h"
#include "track/mpeg_extractor.h"
#include "track/ogg_extractor.h"

#include <gmock/gmock.h>

#include <functional>
#include <memory>

namespace {

using kit::sound;
using strings = std::vector<std::string>;

strings joined(std::vector<strings> parts) {
    strings all;
    for (const strings& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// An extractor bound to a file, as the splitter holds one for all the tracks of an audio file.
struct cutter {
    // The extractor gets a plain pointer to the stream, and extract takes no stream of its own, so
    // the source is kept as a member for the later cuts. A fixture that won't open throws here,
    // before the extractor sees it.
    cutter(std::unique_ptr<track_extractor, component_releaser> made, const std::wstring& file)
        : extractor(std::move(made)), source(new file_stream) {
        if (!source->open(file.c_str()))
            throw std::runtime_error("cannot open the fixture");
        extractor->open(source.get());
    }

    // The new file, and what extract said.
    std::pair<std::wstring, bool> cut(double start, double end, std::wstring_view extension) {
        // The output is created before extract runs, so a refused range still leaves a file, of
        // zero bytes. It is closed before returning so that buffered data is on disk when a test
        // reads it. An end of -1 means the end of the source.
        std::wstring path = kit::unique_temp_path(extension);
        std::FILE* output = _wfopen(path.c_str(), L"wb");
        bool result = extractor->extract(output, start, end);
        std::fclose(output);
        return {path, result};
    }

    component_ptr<track_extractor> extractor;
    component_ptr<stream> source;
};

// Both functions run inside the tests, so no fixture is encoded while the static table is being
// built. What make returns is owned by the caller, and name becomes part of the test's name.
struct format_case {
    const char* name;
    std::function<track_extractor*()> make;
    std::function<std::wstring(const sound&)> fixture;
    const wchar_t* extension;
};

const format_case frame_formats[] = {
    {"aac", [] { return new aac_extractor; }, [](const sound& s) { return kit::fixtures::encoded(L"aac", s); }, L"aac"},
    {"ac3", [] { return new ac3_extractor; },
     [](const sound& s) {
         return kit::fixtures::encoded(L"ac3", s, {"-b:a", "192k"});
     },
     L"ac3"},
    {"mpeg", [] { return new mpeg_extractor; }, [](const sound& s) { return kit::fixtures::mp3(s); }, L"mp3"},
};

class frame_extraction : public testing::TestWithParam<format_case> {
protected:
    cutter open(const std::wstring& file) { return cutter(component_ptr<track_extractor>(GetParam().make()), file); }
};

// One extractor makes all three cuts, each starting at the time where the one before ended.
// Comparing the joined lists in order catches a frame lost, doubled or moved at either seam. The
// expected list starts at the source's second packet because the first frame belongs to no range.
TEST_P(frame_extraction, ranges_that_meet_hold_every_frame_once_and_the_first_never) {
    auto file = GetParam().fixture(kit::noise(6));
    auto source = packet_hashes(file);
    auto extractor = open(file);
    const double length = extractor.extractor->get_length();
    EXPECT_NEAR(length, 6, 0.1);

    auto [first, first_ok] = extractor.cut(-3, 1.5, GetParam().extension);
    auto [second, second_ok] = extractor.cut(1.5, 4.25, GetParam().extension);
    auto [third, third_ok] = extractor.cut(4.25, -1, GetParam().extension);
    EXPECT_TRUE(first_ok && second_ok && third_ok);

    EXPECT_EQ(joined({packet_hashes(first), packet_hashes(second), packet_hashes(third)}),
              strings(source.begin() + 1, source.end()));
    // The cut falls after the first k + 1 frames, k the nearest share of all frames.
    auto frames = double(source.size());
    // For example, AC-3 frames hold 1536 samples, so at 44100 Hz 1.5 seconds is 43.07 frames and k
    // is 43: the first file holds the source's frames 2 to 44.
    EXPECT_EQ(packet_hashes(first).size(), std::size_t(std::floor(1.5 / length * frames + 0.5)));
    // Times beyond the ends count as the ends.
    auto beyond = extractor.cut(-1, 99, GetParam().extension).first;
    auto whole = extractor.cut(0, length, GetParam().extension).first;
    EXPECT_TRUE(kit::read_file(beyond) == kit::read_file(whole));
}

// Covers a range of no length and one that runs backwards. The empty file shows that the range is
// checked before anything is written, the MPEG lead frame included.
TEST_P(frame_extraction, refuses_an_empty_range_and_writes_nothing) {
    auto extractor = open(GetParam().fixture(kit::noise(2)));
    for (auto [start, end] : {std::pair{1.0, 1.0}, {1.5, 0.5}}) {
        auto [path, result] = extractor.cut(start, end, GetParam().extension);
        EXPECT_FALSE(result);
        EXPECT_EQ(kit::read_file(path), "");
    }
    // Shorter than a frame: no frame, but a valid range; an MPEG file keeps its lead frame.
    auto [path, result] = extractor.cut(1.0, 1.0001, GetParam().extension);
    EXPECT_TRUE(result);
    // The limit leaves room for a lead frame but not for a frame of the AC-3 fixture, which takes
    // about 192000 / 8 * 1536 / 44100 = 836 bytes.
    EXPECT_LT(kit::read_file(path).size(), 300u);
}

// A source without frames has a length of exactly 0, and even the range for the whole file is
// refused. The repeated 0x55 holds no sync word of the three formats.
TEST_P(frame_extraction, cuts_nothing_from_a_file_without_frames) {
    for (std::string bytes : {std::string(), std::string(5000, '\x55'), std::string("ID3\3\0\0\0\0\0\x7f")}) {
        auto extractor = open(kit::temp_file(L"empty." + std::wstring(GetParam().extension), bytes));
        EXPECT_EQ(extractor.extractor->get_length(), 0);
        EXPECT_FALSE(extractor.cut(0, -1, GetParam().extension).second);
    }
}

INSTANTIATE_TEST_SUITE_P(, frame_extraction, testing::ValuesIn(frame_formats),
                         [](const auto& info) { return std::string(info.param.name); });

// An ID3v2.4 tag of 527 bytes: header, body and footer, the last announced by the flag 0x10. The
// size has seven bits a byte, so 03 7b is 3 * 128 + 123 = 507, or 0x1fb, and counts the body
// alone. The explicit length of 10 keeps the zero bytes inside the literals.
std::string id3v2_with_footer() {
    std::string tag = std::string("ID3\4\0\x10\0\0\x03\x7b", 10) + std::string(0x1fb, 'x');
    return tag + std::string("3DI\4\0\x10\0\0\x03\x7b", 10);
}

// The clean file serves as the judge: tag and junk must change neither the length nor a single
// byte of any cut.
TEST(aac_extraction, skips_a_tag_and_junk_and_cuts_at_the_same_frames) {
    auto clean = kit::fixtures::encoded(L"aac", kit::noise(4));
    std::string bytes = kit::read_file(clean);
    // Junk after the first frame, before the second.
    std::size_t first_length =
        (std::uint8_t(bytes[3]) & 3) << 11 | std::uint8_t(bytes[4]) << 3 | std::uint8_t(bytes[5]) >> 5;
    // After four plain bytes comes a false header: it has a valid sync word but a frame length of
    // 0, so a search that trusts the sync word alone would stop there or never advance. The
    // insertion comes before the tag is prepended, as first_length counts from the start of the
    // clean file.
    bytes.insert(first_length, std::string("junk\xff\xf1\x50\x00\x00\x00\x00\x00", 12));
    auto dirty = kit::temp_file(L"dirty.aac", id3v2_with_footer() + bytes);

    cutter from_clean(component_ptr<track_extractor>(new aac_extractor), clean);
    cutter from_dirty(component_ptr<track_extractor>(new aac_extractor), dirty);
    EXPECT_EQ(from_dirty.extractor->get_length(), from_clean.extractor->get_length());
    for (auto [start, end] : {std::pair{0.0, 1.2}, {1.2, 3.0}, {3.0, -1.0}})
        EXPECT_TRUE(kit::read_file(from_dirty.cut(start, end, L"aac").first) ==
                    kit::read_file(from_clean.cut(start, end, L"aac").first))
            << start;
}

// At 192 kbit/s and 44100 Hz a frame would need 835.9 bytes, so the encoder mixes frames of 834
// and 836. Each still plays 1536 samples, so the length must follow from the count of frames, not
// from the file size over one frame's size.
TEST(ac3_extraction, times_frames_of_both_lengths_at_44100_hz) {
    auto file = kit::fixtures::encoded(L"ac3", kit::noise(3), {"-b:a", "192k"});
    cutter extractor(component_ptr<track_extractor>(new ac3_extractor), file);
    auto frames = packet_hashes(file).size();
    EXPECT_NEAR(extractor.extractor->get_length(), frames * 1536 / 44100.0, 1e-9);
    auto whole = extractor.cut(0, -1, L"ac3").first;
    EXPECT_EQ(packet_hashes(whole).size(), frames - 1);
    EXPECT_EQ(kit::ffmpeg::probe(whole, "stream=sample_rate"), "44100");
}

// The Xing or Info frame that leads a new MPEG file.
struct lead_frame {
    // The header is the frame's first four bytes as one big-endian number. The table is the
    // 100-byte seek table.
    std::uint32_t header;
    std::size_t tag_at;
    std::string kind;
    std::uint32_t frames, bytes;
    std::string table;
};

// Expects the lead frame at byte 0. From tag_at on come the four letters, four bytes of flags that
// are skipped here, the frame count, the byte count and the table. The bytes go through uint8_t
// because a negative char would spill ones into the higher bits.
lead_frame lead_of(const std::string& file, std::size_t tag_at) {
    auto word = [&](std::size_t at) {
        return std::uint32_t(std::uint8_t(file[at])) << 24 | std::uint8_t(file[at + 1]) << 16 |
               std::uint8_t(file[at + 2]) << 8 | std::uint8_t(file[at + 3]);
    };
    return {
        word(0), tag_at, file.substr(tag_at, 4), word(tag_at + 8), word(tag_at + 12), file.substr(tag_at + 16, 100)};
}

TEST(mpeg_extraction, leads_each_range_with_a_frame_that_states_its_length) {
    struct row {
        const char* what;
        kit::command options;
        int channels;
        // The four header bytes plus the side information: 4 + 32 for MPEG-1 stereo, 4 + 9 for
        // MPEG-2 mono.
        std::size_t tag_at;
        const char* kind;
        // An index into the bitrate table of the MPEG version: 5 is 64 kbit/s and 9 is 128 in
        // MPEG-1, while 8 is 64 in MPEG-2. At 48 kHz a 32 kbit/s frame has 96 bytes, too few for
        // the 36 + 116 that the tag needs; at 64 kbit/s it has 192.
        std::uint32_t bitrate_bits; // of the lead frame's header
    } rows[] = {
        {"padded constant bitrate", {"-b:a", "128k"}, 2, 36, "Xing", 5},
        {"48 kHz constant bitrate", {"-b:a", "128k", "-ar", "48000"}, 2, 36, "Info", 9},
        {"below 64 kbit/s", {"-b:a", "32k", "-ar", "48000"}, 2, 36, "Info", 5},
        {"MPEG-2 mono", {"-b:a", "32k", "-ar", "22050"}, 1, 13, "Xing", 8},
    };
    for (const row& row : rows) {
        SCOPED_TRACE(row.what);
        sound source = row.channels == 1 ? kit::noise(3).channel(0) : kit::noise(3);
        // Without the encoder's own tag and info frame the source starts with an audio frame.
        auto file =
            kit::fixtures::encoded(L"mp3", source, row.options + kit::command{"-id3v2_version", 0, "-write_xing", 0});
        cutter extractor(component_ptr<track_extractor>(new mpeg_extractor), file);
        auto [path, result] = extractor.cut(0.5, 2.5, L"mp3");
        ASSERT_TRUE(result);
        std::string bytes = kit::read_file(path);
        lead_frame lead = lead_of(bytes, row.tag_at);

        // "Info" marks frames of one size, "Xing" sizes that vary. At 128 kbit/s a frame is 384
        // bytes at 48 kHz, but 417.96 at 44.1 kHz, so padding makes some a byte longer.
        EXPECT_EQ(lead.kind, row.kind);
        EXPECT_EQ(lead.header >> 12 & 15, row.bitrate_bits);
        EXPECT_EQ(lead.header >> 17 & 3, 1u) << "Layer III";
        // The count includes the lead frame itself, which packet_hashes does not report.
        EXPECT_EQ(lead.frames, packet_hashes(path).size() + 1);
        EXPECT_EQ(lead.bytes, bytes.size());
        EXPECT_EQ(lead.table[0], 0);
        // Seek positions may not go backwards. They are compared unsigned, as values from 0x80 up
        // would be negative where char is signed.
        EXPECT_TRUE(std::is_sorted(lead.table.begin(), lead.table.end(),
                                   [](char a, char b) { return std::uint8_t(a) < std::uint8_t(b); }));
        EXPECT_NEAR(std::stod(kit::ffmpeg::probe(path, "format=duration")), 2, 0.1);
    }
}

TEST(mpeg_extraction, copies_neither_the_tags_nor_the_info_frame_of_the_source) {
    auto plain = kit::fixtures::encoded(L"mp3", kit::noise(3), {"-b:a", "128k", "-id3v2_version", 0});
    // Makes sure that the source has an info frame, or the test would prove nothing about leaving
    // it out.
    ASSERT_NE(kit::read_file(plain).find("Info"), std::string::npos);
    auto frames = packet_hashes(plain);
    auto tagged =
        kit::temp_file(L"tagged.mp3", id3v2_with_footer() + kit::read_file(plain) + "TAG" + std::string(125, 'x'));

    cutter extractor(component_ptr<track_extractor>(new mpeg_extractor), tagged);
    auto whole = extractor.cut(0, -1, L"mp3").first;
    // The source's info frame is no packet; it is the first frame, which a range never holds.
    EXPECT_EQ(packet_hashes(whole), frames);
    EXPECT_EQ(kit::read_file(whole).find("TAG"), std::string::npos);
}

// By the reference decoder, which drops what the granule positions tell it to.
sound vorbis_decode(const std::wstring& file) {
    auto wav = kit::unique_temp_path(L"wav");
    kit::output_of({"oggdec", "--quiet", "--output", wav, file});
    return kit::ffmpeg::decode(wav);
}

cutter ogg_cutter(const std::wstring& file) {
    return cutter(component_ptr<track_extractor>(new ogg_extractor), file);
}

// Inner cuts are exact to the sample, not to the packet: 1.25 * 44100 is 55125. The three decoded
// tracks must add up to the decoded source, and a range that starts at its end is refused.
TEST(ogg_extraction, tracks_join_without_a_gap_or_a_repeat) {
    auto file = kit::fixtures::ogg({{"ARTIST", "가수"}}, kit::noise(5));
    sound source = vorbis_decode(file);
    auto extractor = ogg_cutter(file);
    EXPECT_NEAR(extractor.extractor->get_length(), 5, 1e-3);

    auto [first, first_ok] = extractor.cut(0, 1.25, L"ogg");
    auto [second, second_ok] = extractor.cut(1.25, 3.1, L"ogg");
    auto [third, third_ok] = extractor.cut(3.1, 5, L"ogg");
    EXPECT_TRUE(first_ok && second_ok && third_ok);

    sound one = vorbis_decode(first), two = vorbis_decode(second), three = vorbis_decode(third);
    EXPECT_EQ(one.frames(), 55125u);
    EXPECT_EQ(one + two + three, source);
    EXPECT_FALSE(extractor.cut(5, 6, L"ogg").second);
}

// The script prints one line a file. Both tracks last a second, so both must end at position
// 44100: the second counts from its own start, not on to 88200.
TEST(ogg_extraction, each_track_is_a_stream_of_its_own_with_the_source_comments) {
    auto file = kit::fixtures::ogg({{"ARTIST", "가수"}, {"TITLE", "제목"}}, kit::noise(3));
    auto extractor = ogg_cutter(file);
    auto first = extractor.cut(0, 1, L"ogg").first, second = extractor.cut(1, 2, L"ogg").first;

    std::string report = kit::python(R"(
import mutagen.oggvorbis
for path in sys.argv[1:]:
    f = mutagen.oggvorbis.OggVorbis(path)
    pages = []
    with open(path, 'rb') as data:
        while True:
            try: pages.append(mutagen.ogg.OggPage(data))
            except EOFError: break
    print(sorted(set(name for name, value in f.tags)), f.tags.vendor.startswith('Xiph'), pages[0].first, len(pages[0].packets), pages[-1].last, pages[-1].position, pages[0].serial)
)",
                                     {first, second});
    auto lines = split(std::string_view(report), '\n');
    ASSERT_EQ(lines.size(), 2u);
    for (std::string_view line : lines)
        EXPECT_THAT(std::string(line), testing::StartsWith("['ARTIST', 'TITLE'] True True 1 True 44100 "));
    EXPECT_NE(lines[0].substr(lines[0].rfind(' ')), lines[1].substr(lines[1].rfind(' '))) << "serial numbers";
}

// The extractor has already cut an earlier range, and the next one starts 1.5 seconds past its
// end, so the samples between must be skipped and not end up in the new track.
TEST(ogg_extraction, a_track_after_one_that_was_left_out_holds_its_own_audio) {
    auto file = kit::fixtures::ogg({}, kit::noise(4));
    sound source = vorbis_decode(file);
    auto extractor = ogg_cutter(file);
    extractor.cut(0, 1, L"ogg");
    auto third = extractor.cut(2.5, 4, L"ogg").first;
    EXPECT_EQ(vorbis_decode(third), source.between(2.5, 4));
}

TEST(ogg_extraction, refuses_an_empty_range_and_a_file_that_is_not_vorbis) {
    auto extractor = ogg_cutter(kit::fixtures::ogg({}, kit::noise(2)));
    auto [path, result] = extractor.cut(1, 1, L"ogg");
    EXPECT_FALSE(result);
    EXPECT_EQ(kit::read_file(path), "");
    EXPECT_FALSE(ogg_cutter(kit::fixtures::mp3()).cut(0, 1, L"ogg").second);
}

// The stream is opened by its real path first and renamed afterwards, before the extractor sees
// it. The real file is the part after the last bar.
TEST(ogg_extraction, opens_the_file_that_a_cue_track_path_names) {
    auto file = kit::fixtures::ogg({}, kit::noise(2));
    component_ptr<stream> source(new file_stream);
    ASSERT_TRUE(source->open(file.c_str()));
    source->path = L"01|a.ogg|" + file;
    component_ptr<track_extractor> extractor(new ogg_extractor);
    extractor->open(source.get());
    EXPECT_NEAR(extractor->get_length(), 2, 1e-3);
}

} // namespace
