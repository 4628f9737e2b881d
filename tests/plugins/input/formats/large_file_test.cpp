#include "common/core/track_finder.h"
#include "tests/kit/files.h"
#include "tests/kit/fixtures.h"
#include "tests/kit/imports.h"
#include "tests/kit/libraries.h"
#include "tests/kit/tools.h"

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

// Sparse, so that the holes read as zeros and cost the disk nothing. With `header`, only the metadata of that FLAC file
// comes before the zeros.
std::wstring zeros_after(const std::wstring& name, const std::wstring& header = {}) {
    const std::wstring file = kit::temp_path(name);
    kit::python(R"(
import os
start = b''
if len(sys.argv) > 3:
    data = open(sys.argv[3], 'rb').read()
    end, last = 4, False
    while not last:
        last, length = data[end] & 0x80, int.from_bytes(data[end + 1:end + 4], 'big')
        end += 4 + length
    start = data[:end]
with open(sys.argv[1], 'wb') as out:
    out.write(start)
os.truncate(sys.argv[1], int(sys.argv[2])))",
                header.empty() ? kit::command{file, std::to_string(file_size)}
                               : kit::command{file, std::to_string(file_size), header});
    return file;
}

} // namespace

// Finding the first frame in zeros would take the parsers to the end of a file of any size, while the window waits.
TEST(large_file, without_a_frame_near_its_start_is_read_no_further_than_that) {
    kit::loaded_libraries libraries(kit::stage::initialised);
    kit::replace_import(L"vumo_stream_file.dll", L"kernel32.dll", "ReadFile", reinterpret_cast<void*>(&counting_read));
    const std::wstring flac = kit::fixtures::encoded(L"flac", kit::tone(440, 1));
    for (const std::wstring& file :
         {zeros_after(L"zeros.ac3"), zeros_after(L"zeros.dts"), zeros_after(L"header.flac", flac)}) {
        SCOPED_TRACE(testing::Message() << kit::linux_path(file));
        bytes_read = 0;
        find_tracks_in_file(file, [](list_info) {});
        EXPECT_GT(bytes_read, 0);
        EXPECT_LT(bytes_read, file_size / 4);
    }
}
