/*
 * Times the recursive file search by extension against a plain recursive directory walk over the
 * same generated tree, so that the ratio shows what matching and collecting paths add to the bare
 * system calls.
 */
#include <stdexcept>

#include "bench/support/benchmark.h"
#include "common/core/handles.h"
#include "common/core/utility.h"
#include "tests/kit/files.h"

namespace {

int count_files(const std::wstring& folder) {
    int count = 0;
    WIN32_FIND_DATAW entry;
    const unique_find listing(FindFirstFileW((folder + L"\\*").c_str(), &entry));
    // FindFirstFileW has already filled the first entry, so the body runs before the next one is
    // asked for.
    do {
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            ++count;
        else if (entry.cFileName[0] != L'.')
            count += count_files(folder + L'\\' + entry.cFileName);
    } while (FindNextFileW(listing.get(), &entry));
    return count;
}

} // namespace

// The tree has 100 artist folders of 10 albums with 20 empty files each, which makes the 20,000
// that the search must return.
BENCHMARK(find_files) {
    const std::wstring music = kit::temp_folder(L"music");
    kit::python(R"(
import pathlib
for album in range(1000):
    folder = pathlib.Path(sys.argv[1], f'가수 {album // 10}', f'앨범 {album}')
    folder.mkdir(parents=True)
    for track in range(20):
        (folder / f'{track:02} 노래.mp3').touch())",
                {music});

    const bench::cost search = bench::measure([&] {
        std::vector<stringx> paths;
        utility::find_files(music.c_str(), L"aac;ape;cue;flac;m4a;mp4;mpc;ogg;tta;wav;wma;mp3", paths, true);
        if (paths.size() != 20'000)
            throw std::runtime_error("files were missed");
    });
    const bench::cost walk = bench::measure([&] { bench::keep(count_files(music)); });
    bench::report("find_files over 20,000 files / a bare directory walk", search.wall, walk.wall, 1.5);
}
