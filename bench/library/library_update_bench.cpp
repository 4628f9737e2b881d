// The library's update of a watched folder of 2,000 files, against a bare program that opens each of them and reads its
// first 64 KiB and its size.
#include "bench/support/benchmark.h"
#include "library/library_store.h"
#include "tests/kit/files.h"
#include "tests/kit/libraries.h"
#include "tests/kit/process.h"
#include "tests/kit/tools.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int file_count = 2'000;
constexpr double update_limit = 5;

// Albums of 100 files of a second of tone with a title, an artist and an album, copies of what ffmpeg writes.
std::wstring make_folder(const char* extension, const char* options) {
    const std::wstring top =
        kit::temp_folder(std::wstring(extension, extension + std::char_traits<char>::length(extension)));
    kit::python(R"(
import os, shutil, subprocess
top, extension, options, count = sys.argv[1], sys.argv[2], sys.argv[3].split(), int(sys.argv[4])
sample = os.path.join(top, 'sample.' + extension)
subprocess.run(['ffmpeg', '-v', 'error', '-y', '-f', 'lavfi', '-i', 'sine=frequency=440:duration=1', '-ac', '2',
                '-metadata', 'title=노래', '-metadata', 'artist=가수', '-metadata', 'album=앨범'] + options + [sample],
               check=True)
for n in range(count):
    folder = os.path.join(top, 'music', f'앨범 {n // 100:03}')
    os.makedirs(folder, exist_ok=True)
    shutil.copyfile(sample, os.path.join(folder, f'{n % 100 + 1:02} 노래 {n}.{extension}'))
os.remove(sample))",
                {top, extension, options, file_count});
    return top + L"\\music";
}

void report_update(const char* name, const char* extension, const char* options) {
    const std::wstring folder = make_folder(extension, options);
    kit::loaded_libraries libraries(kit::stage::started);
    const auto ours = bench::measure([&] {
        library_store store;
        store.rebuild({folder});
        std::vector<list_info> entries;
        store.get_entries(entries);
        if (entries.size() != file_count)
            throw std::runtime_error("the update missed files");
    });
    const auto bare = bench::measure([&] { kit::process(L"bare_reader.exe", {folder}).wait(); });
    bench::report(std::string("updating a folder of 2,000 ") + name + " files, against opening and reading each",
                  ours.wall, bare.wall, update_limit);
}

} // namespace

BENCHMARK(library_update) {
    report_update("WAV", "wav", "-c:a pcm_s16le");
    report_update("MP3", "mp3", "-c:a libmp3lame -b:a 128k -id3v2_version 3");
    report_update("FLAC", "flac", "-c:a flac");
    report_update("Ogg", "ogg", "-c:a libvorbis");
    report_update("M4A", "m4a", "-c:a aac -b:a 96k");
    report_update("WMA", "wma", "-c:a wmav2 -b:a 96k");
}
