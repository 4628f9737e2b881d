// How long the player takes to read what a very large file holds, before it can show it in a playlist. Only the start
// of such a file is needed; the rest is read as it plays.
#include "bench/support/benchmark.h"
#include "common/core/text.h"
#include "common/core/track_finder.h"
#include "tests/kit/files.h"
#include "tests/kit/fixtures.h"
#include "tests/kit/libraries.h"
#include "tests/kit/tools.h"
#include "tests/plugins/input/formats/sparse_files.h"

namespace {

// What a person waits for the window to answer.
constexpr double longest_wait = 0.5;

double seconds_to_read(const std::wstring& file) {
    return bench::measure([&] { bench::keep(find_tracks_in_file(file, [](list_info track) { bench::keep(track); })); })
        .wall;
}

} // namespace

BENCHMARK(reading_what_a_huge_file_holds) {
    kit::loaded_libraries libraries(kit::stage::initialised);
    constexpr std::int64_t gigabyte = std::int64_t(1) << 30;
    const kit::sound second = kit::tones({440, 660}, 1, 0.3);
    for (const wchar_t* extension : {L"ac3", L"dts"}) {
        const std::wstring small = kit::fixtures::encoded(extension, second, {"-strict", -2});
        const std::wstring zeros = zeros_after(std::wstring(L"zeros.") + extension, gigabyte);
        const double ours = seconds_to_read(zeros);
        bench::report("1 GB of zeros as ." + to_utf8(extension) + ", against a second of it", ours,
                      seconds_to_read(small));
        bench::report("1 GB of zeros as ." + to_utf8(extension) + ", against half a second", ours, longest_wait, 1);
    }
    const std::wstring flac = kit::fixtures::encoded(L"flac", second);
    for (int gigabytes : {4, 16}) {
        const std::string what = std::to_string(gigabytes) + " GB of FLAC, a header and a hole, against ";
        const double ours = seconds_to_read(zeros_after(L"hole.flac", gigabytes * gigabyte, flac));
        bench::report(what + "a second of it", ours, seconds_to_read(flac));
        bench::report(what + "half a second", ours, longest_wait, 1);
    }
}
