#include "common/core/track_finder.h"
#include "tests/kit/files.h"
#include "tests/kit/fixtures.h"
#include "tests/kit/imports.h"
#include "tests/kit/judges.h"
#include "tests/kit/libraries.h"
#include "tests/kit/tools.h"
#include "tests/plugins/input/formats/sparse_files.h"
#include "tests/plugins/input/formats/track_reader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <optional>

using namespace std::string_literals;

namespace {

std::atomic<std::int64_t> bytes_read;
// Beyond it reads fail, so that a reader that would go on for hours gives up at once.
std::atomic<std::int64_t> read_limit = std::numeric_limits<std::int64_t>::max();

BOOL WINAPI counting_read(HANDLE file, void* buffer, DWORD size, DWORD* read, OVERLAPPED* position) {
    if (bytes_read >= read_limit) {
        SetLastError(ERROR_READ_FAULT);
        return FALSE;
    }
    const BOOL done = ReadFile(file, buffer, size, read, position);
    if (done && read)
        bytes_read += *read;
    return done;
}

constexpr std::int64_t file_size = 64 << 20;

} // namespace

// Finding the first frame in zeros would take the parsers to the end of a file of any size, while the window waits.
TEST(large_file, without_a_frame_near_its_start_is_read_no_further_than_that) {
    kit::loaded_libraries libraries(kit::stage::initialised);
    kit::replace_import(L"vumo_stream_file.dll", L"kernel32.dll", "ReadFile", reinterpret_cast<void*>(&counting_read));
    const std::wstring flac = kit::fixtures::encoded(L"flac", kit::tone(440, 1));
    for (const std::wstring& file : {zeros_after(L"zeros.ac3", file_size), zeros_after(L"zeros.dts", file_size),
                                     zeros_after(L"header.flac", file_size, flac)}) {
        SCOPED_TRACE(testing::Message() << kit::linux_path(file));
        bytes_read = 0;
        find_tracks_in_file(file, [](list_info) {});
        EXPECT_GT(bytes_read, 0);
        EXPECT_LT(bytes_read, file_size / 4);
    }
}

// An unfinished copy goes on with a hole where its audio should be. Searching gigabytes of it for the next frame would
// keep the session that plays it from noticing a stop, and the player from closing.
TEST(large_file, with_a_hole_after_its_audio_ends_within_a_few_megabytes_of_it) {
    kit::loaded_libraries libraries(kit::stage::initialised);
    kit::replace_import(L"vumo_stream_file.dll", L"kernel32.dll", "ReadFile", reinterpret_cast<void*>(&counting_read));
    constexpr std::int64_t gigabyte = std::int64_t(1) << 30;
    const kit::sound second = kit::tones({440, 660}, 1, 0.3);
    const std::wstring flac = kit::fixtures::encoded(L"flac", second);
    const std::wstring ac3 = kit::fixtures::encoded(L"ac3", second);
    const struct {
        std::wstring file;
        double seconds;
    } cases[] = {
        {zeros_after(L"header.flac", 4 * gigabyte, flac), 0},
        {hole_after(L"second.flac", 4 * gigabyte, kit::read_file(flac)), 1},
        {hole_after(L"second.ac3", gigabyte, kit::read_file(ac3)), 1},
    };
    for (const auto& [file, seconds] : cases) {
        SCOPED_TRACE(testing::Message() << kit::linux_path(file));
        bytes_read = 0;
        const track_reader track(file);
        ASSERT_TRUE(track.decoder);
        EXPECT_NEAR(track.read().seconds(), seconds, 0.1);
        EXPECT_LT(bytes_read, file_size / 4);
    }
}

// The most that an ID3v2 header can claim, over a hole in a file of 4 GB, with the audio where the claim ends.
TEST(large_file, behind_a_tag_that_claims_a_quarter_gigabyte_plays_with_the_tag_s_title) {
    kit::loaded_libraries libraries(kit::stage::initialised);
    constexpr std::int64_t claimed = (1 << 28) - 1, tag_header_size = 10;
    const std::wstring mp3 = kit::fixtures::mp3(kit::tone(440, 2));
    std::string start = "ID3\3\0\0"s;
    for (int shift : {21, 14, 7, 0})
        start += char(claimed >> shift & 0x7f);
    start += "TIT2\0\0\0\x0b\0\0\x03"s + "큰 태그";
    const std::wstring file = hole_after(L"claimed.mp3", 4 * (std::int64_t(1) << 30), start);
    kit::python("with open(sys.argv[1], 'r+b') as out:\n"
                "    out.seek(int(sys.argv[2]))\n"
                "    out.write(open(sys.argv[3], 'rb').read())",
                {file, std::to_string(tag_header_size + claimed), mp3});

    const std::vector<list_info> tracks = tracks_of(file);
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_EQ(tracks[0].title, L"큰 태그");
    const kit::sound heard = track_reader(file).read();
    EXPECT_GT(kit::aligned_snr(kit::ffmpeg::decode(mp3).between(0.2, 1.8), heard.between(0.2, 1.8)), 60);
}

// A file extended past its end goes on with a hole after its audio. Searching back from the end for the last Ogg page,
// or walking the zeros for a WAV file's next chunk, through all of it would keep the window from answering when the
// file is added: for hours, in the first case.
TEST(large_file, with_a_hole_after_its_audio_opens_reading_a_few_megabytes_and_plays_the_audio_whole) {
    kit::loaded_libraries libraries(kit::stage::initialised);
    kit::replace_import(L"vumo_stream_file.dll", L"kernel32.dll", "ReadFile", reinterpret_cast<void*>(&counting_read));
    constexpr std::int64_t megabyte = 1 << 20;
    const kit::sound second = kit::tones({440, 660}, 1, 0.3);
    const std::wstring ogg = kit::fixtures::ogg({}, second), wav = kit::fixtures::wav(second);
    const auto holed = [](const wchar_t* name, const std::wstring& audio, std::int64_t hole) {
        const std::string bytes = kit::read_file(audio);
        return hole_after(name, std::ssize(bytes) + hole, bytes);
    };
    holed(L"in a sheet.ogg", ogg, 2 * megabyte);
    const std::wstring sheet =
        kit::temp_file(L"sheet.cue", "FILE \"in a sheet.ogg\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n");
    const struct {
        std::wstring file, intact;
        std::optional<double> length; // none where the end is too far to find
    } cases[] = {
        {holed(L"near.ogg", ogg, 2 * megabyte), ogg, 1.0},
        {holed(L"far.ogg", ogg, 256 * megabyte), ogg, std::nullopt},
        {sheet, ogg, 1.0},
        {holed(L"far.wav", wav, 256 * megabyte), wav, 1.0},
    };
    read_limit = 64 * megabyte;
    for (const auto& [file, intact_file, length] : cases) {
        SCOPED_TRACE(testing::Message() << kit::linux_path(file));
        bytes_read = 0;
        const std::vector<list_info> tracks = tracks_of(file);
        ASSERT_EQ(tracks.size(), 1u);
        if (length) {
            EXPECT_NEAR(tracks[0].length, *length, 0.01);
        }
        const track_reader track(tracks[0]);
        ASSERT_TRUE(track.decoder);
        const kit::sound heard = track.read(), intact = kit::ffmpeg::decode(intact_file);
        EXPECT_NEAR(heard.seconds(), intact.seconds(), 0.01);
        EXPECT_GT(kit::aligned_snr(intact, heard), 60);
        EXPECT_LT(bytes_read, 32 * megabyte);
    }
}
