// Where the time of an add goes, stage by stage, for 2,000 files of each kind that the player reads: the list's reader,
// the expanders and readers that turn down a file, the stream, the tag, and the row in a playlist with its title.
#include "bench/support/benchmark.h"
#include "common/core/core.h"
#include "common/core/track_finder.h"
#include "contracts/file_expander.h"
#include "contracts/play_manager.h"
#include "contracts/playlist.h"
#include "contracts/playlist_reader.h"
#include "contracts/stream.h"
#include "contracts/tag.h"
#include "tests/kit/files.h"
#include "tests/kit/libraries.h"
#include "tests/kit/tools.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int file_count = 2'000;

struct stage_clock {
    std::chrono::steady_clock::duration wall{};
    double cpu = 0;
};

double process_cpu_seconds() {
    FILETIME created, ended, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user);
    auto seconds = [](FILETIME time) {
        return (ULARGE_INTEGER{{time.dwLowDateTime, time.dwHighDateTime}}.QuadPart) / 1e7;
    };
    return seconds(kernel) + seconds(user);
}

template <class Work>
void timed(stage_clock& clock, Work&& work) {
    const auto started = std::chrono::steady_clock::now();
    const double cpu = process_cpu_seconds();
    work();
    clock.wall += std::chrono::steady_clock::now() - started;
    clock.cpu += process_cpu_seconds() - cpu;
}

std::wstring make_list(const char* extension, const char* options) {
    std::wstring top = kit::temp_folder(std::wstring(extension, extension + std::strlen(extension)));
    kit::python(R"(
import os, shutil, subprocess
top, extension, options, count = sys.argv[1], sys.argv[2], sys.argv[3].split(), int(sys.argv[4])
sample = os.path.join(top, 'sample.' + extension)
subprocess.run(['ffmpeg', '-v', 'error', '-y', '-f', 'lavfi', '-i', 'sine=frequency=440:duration=1', '-ac', '2',
                '-metadata', 'title=노래', '-metadata', 'artist=가수'] + options + [sample], check=True)
with open(os.path.join(top, 'list.m3u8'), 'w', encoding='utf-8-sig') as out:
    for n in range(count):
        name = os.path.join(top, f'노래 {n}.{extension}')
        shutil.copyfile(sample, name)
        out.write('Z:' + name.replace('/', '\\') + '\n'))",
                {top, extension, options, file_count});
    return top + L"\\list.m3u8";
}

void profile(const char* name, const char* extension, const char* options) {
    const std::wstring list = make_list(extension, options);
    kit::loaded_libraries libraries(kit::stage::started);
    stage_clock reading, refusing, streams, tags, whole_add;
    std::vector<list_info> entries;
    timed(reading, [&] {
        for (auto reader : components<playlist_reader>())
            if (reader->read(list.c_str(), entries))
                break;
    });
    for (const list_info& entry : entries) {
        timed(refusing, [&] {
            std::vector<list_info> none;
            for (auto reader : components<playlist_reader>())
                reader->read(entry.path.c_str(), none);
            for (auto expander : components<file_expander>())
                expander->expand(entry.path.c_str(), none);
        });
        component_ptr<stream> source;
        timed(streams, [&] { source = core::create_stream(entry.path.c_str(), false); });
        timed(tags, [&] { bench::keep(core::create_tag(source.get(), &entry)); });
    }
    playlist& rows = *core::get_player(true)->add_playlist(L"profile", false);
    timed(whole_add, [&] { rows.add(list.c_str()); });
    auto show = [&](const char* stage, const stage_clock& clock) {
        std::printf("  %-14s %-44s wall %7.3f s   cpu %7.3f s\n", name, stage,
                    std::chrono::duration<double>(clock.wall).count(), clock.cpu);
    };
    show("reading the list", reading);
    show("readers and expanders turning each down", refusing);
    show("opening each stream", streams);
    show("reading each tag", tags);
    show("the whole add into a playlist", whole_add);
    std::printf("  %-14s rows %d of %d\n", name, rows.count(), file_count);
}

} // namespace

BENCHMARK(stages_of_an_add) {
    profile("WAV", "wav", "-c:a pcm_s16le");
    profile("MP3", "mp3", "-c:a libmp3lame -b:a 128k -id3v2_version 3");
    profile("FLAC", "flac", "-c:a flac");
    profile("Ogg", "ogg", "-c:a libvorbis");
    profile("M4A", "m4a", "-c:a aac -b:a 96k");
    profile("WMA", "wma", "-c:a wmav2 -b:a 96k");
}
