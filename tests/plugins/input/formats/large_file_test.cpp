#include "common/core/track_finder.h"
#include "tests/kit/files.h"
#include "tests/kit/fixtures.h"
#include "tests/kit/imports.h"
#include "tests/kit/libraries.h"
#include "tests/kit/tools.h"
#include "tests/plugins/input/formats/sparse_files.h"
#include "tests/plugins/input/formats/track_reader.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

std::atomic<std::int64_t> bytes_read;

BOOL WINAPI counting_read(HANDLE file, void* buffer, DWORD size, DWORD* read, OVERLAPPED* position) {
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
