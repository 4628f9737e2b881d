/*
 * Measures two costs of showing a track: formatting its title from a record in memory, and reading
 * its tags from disk. The first is compared with a bare sprintf, the second with plain reads of
 * the two ends of each file, where the generated tags lie. Formatting is judged by processor time,
 * reading by wall time, which includes waiting for the files.
 */
#include "bench/support/benchmark.h"
#include "common/core/core.h"
#include "common/core/handles.h"
#include "common/core/text.h"
#include "common/tags/vumo_tag.h"
#include "contracts/list_info.h"
#include "contracts/stream.h"
#include "tests/kit/files.h"
#include "tests/kit/libraries.h"

#include <algorithm>
#include <stdexcept>

namespace {

// A third each with ID3v2, APE and ID3v1.
std::vector<std::wstring> make_tagged_files(int count) {
    // The script picks the tag by i % 3: file 0 gets ID3v2 at its head, file 1 APE at its tail,
    // file 2 ID3v1 at its tail. Truncating to 200,000 bytes extends the file with zeros in place
    // of audio, and a tail tag follows them.
    const std::wstring folder = kit::temp_folder(L"music");
    kit::python(R"(
import io
from mutagen.id3 import ID3, MakeID3v1, TALB, TCON, TIT2, TPE1, TRCK
from mutagen.apev2 import APEv2
id3 = ID3(); ape = APEv2()
for frame, key in (TIT2, 'Title'), (TPE1, 'Artist'), (TALB, 'Album'), (TCON, 'Genre'), (TRCK, 'Track'):
    ape[key] = '12' if key == 'Track' else 'The ' + key
    id3.add(frame(encoding=1, text=str(ape[key])))
head = io.BytesIO(); id3.save(head); tail = io.BytesIO(); ape.save(tail)
ends = [(head.getvalue(), b''), (b'', tail.getvalue()), (b'', MakeID3v1(id3))]
for i in range(int(sys.argv[2])):
    with open(f'{sys.argv[1]}/{i}.mp3', 'wb') as file:
        file.write(ends[i % 3][0]); file.truncate(200000); file.seek(200000); file.write(ends[i % 3][1]))",
                {folder, count});
    // These paths must match the names that the script gives, from 0.mp3 up to count - 1.
    std::vector<std::wstring> paths;
    for (int i = 0; i < count; ++i)
        paths.push_back(format_wide(L"%s\\%d.mp3", folder, i));
    return paths;
}

void read_both_ends(const std::wstring& path) {
    constexpr LONG head_size = 4 << 10;
    constexpr LONG tail_size = 128 << 10;
    // Static, so that 128 KiB do not go on the stack; both reads overwrite it, since only the cost
    // of reading matters.
    static char buffer[tail_size];
    const unique_handle file(
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    DWORD count;
    ReadFile(file.get(), buffer, head_size, &count, nullptr);
    // Seeking back 131,072 bytes from the end stays inside the file, because each one has at least
    // 200,000.
    SetFilePointer(file.get(), -tail_size, nullptr, FILE_END);
    ReadFile(file.get(), buffer, tail_size, &count, nullptr);
}

void read_tags(const std::wstring& path) {
    // Declared before the tag, so the stream is destroyed after the tag that was given its
    // pointer.
    auto file = core::create_stream(path.c_str(), false);
    vumo_tag tag;
    if (!tag.set_stream(file.get()) || !*tag.get_field("Title"))
        throw std::runtime_error("a title is missing");
}

} // namespace

BENCHMARK(default_title_format) {
    std::vector<list_info> tracks(100000);
    for (int number = 0; list_info & track : tracks) {
        // The increment happens here, so the title below gets the same number as the path, from 1
        // to 100000.
        track.path = format_wide(L"C:\\Music\\Skylark\\Harbor\\%d The Castle On The Hill.mp3", ++number);
        track.artist = L"Skylark";
        track.title = format_wide(L"The Castle On The Hill %d", number);
    }
    const auto ours = bench::measure([&] {
        // Each record has both an artist and a title, so the fallback to the file name is not
        // taken.
        for (const list_info& track : tracks)
            bench::keep(core::title_format(
                LR"~($if2(%artist%,join(%artist%," - "))$if(%title%,%title%,fname(%file%)))~", &track));
    });
    const auto bare = bench::measure([&] {
        wchar_t text[256];
        for (const list_info& track : tracks) {
            _snwprintf(text, std::size(text), L"%ls - %ls", track.artist.c_str(), track.title.c_str());
            bench::keep(text);
        }
    });
    bench::report("default format of 100,000 records / sprintf of artist and title", ours.cpu, bare.cpu, 50);
}

BENCHMARK(reading_tags) {
    kit::loaded_libraries libraries;
    const auto paths = make_tagged_files(10000);
    const auto ours = bench::measure([&] { std::ranges::for_each(paths, read_tags); });
    const auto bare = bench::measure([&] { std::ranges::for_each(paths, read_both_ends); });
    bench::report("tags of 10,000 files / their first 4 KiB and last 128 KiB", ours.wall, bare.wall, 2);
}
