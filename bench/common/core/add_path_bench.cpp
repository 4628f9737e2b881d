// Where the time of an add goes, stage by stage, for 2,000 (or 20,000) files of each kind that the player reads: the
// list's reader, the readers that turn down a file, the expanders (which make the rows of a chained Ogg file or a cue
// sheet), the stream, the tag, and the rows in a playlist with their titles, from the list and from the folder.
#include "bench/support/benchmark.h"
#include "common/core/core.h"
#include "common/core/track_finder.h"
#include "common/core/utility.h"
#include "contracts/file_expander.h"
#include "contracts/play_manager.h"
#include "contracts/playlist.h"
#include "contracts/playlist_reader.h"
#include "contracts/stream.h"
#include "contracts/tag.h"
#include "tests/kit/files.h"
#include "tests/kit/libraries.h"
#include "tests/kit/tools.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int small_count = 2'000;
constexpr int large_count = 20'000;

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

struct made_files {
    std::wstring list;
    std::wstring folder;
};

// `count` files in a folder of their own, and an M3U8 that names them. A cue sheet of two tracks stands beside each WAV
// image, which the folder's add also finds. Made once in a run: the benchmarks that add the same files share them.
made_files make_files(const char* extension, const char* options, int count) {
    const std::wstring name = std::wstring(extension, extension + std::strlen(extension)) + std::to_wstring(count);
    static std::map<std::wstring, made_files> made;
    if (const auto found = made.find(name); found != made.end())
        return found->second;
    std::wstring top = kit::temp_folder(name);
    kit::python(R"(
import os, shutil, subprocess
top, extension, options, count = sys.argv[1], sys.argv[2], sys.argv[3].split(), int(sys.argv[4])
sheet = extension == 'cue'
audio = 'wav' if sheet else extension
folder = os.path.join(top, 'music')
os.makedirs(folder)
sample = os.path.join(top, 'sample.' + audio)
subprocess.run(['ffmpeg', '-v', 'error', '-y', '-f', 'lavfi', '-i', 'sine=frequency=440:duration=1', '-ac', '2',
                '-metadata', 'title=노래', '-metadata', 'artist=가수'] + options + [sample], check=True)
tenths = [open(os.path.join(top, f'tenth {n}.m3u8'), 'w', encoding='utf-8-sig') for n in range(10)]
with open(os.path.join(top, 'list.m3u8'), 'w', encoding='utf-8-sig') as out:
    for n in range(count):
        name = os.path.join(folder, f'노래 {n}.{audio}')
        shutil.copyfile(sample, name)
        if sheet:
            image = os.path.basename(name)
            name = name[:-3] + 'cue'
            with open(name, 'w', encoding='utf-8') as sheet_file:
                sheet_file.write(f'PERFORMER "가수"\nTITLE "앨범 {n}"\nFILE "{image}" WAVE\n'
                                 '  TRACK 01 AUDIO\n    TITLE "하나"\n    INDEX 01 00:00:00\n'
                                 '  TRACK 02 AUDIO\n    TITLE "둘"\n    INDEX 01 00:00:50\n')
        out.write('Z:' + name.replace('/', '\\') + '\n')
        tenths[n * 10 // count].write('Z:' + name.replace('/', '\\') + '\n')
for tenth in tenths:
    tenth.close())",
                {top, extension, options, count});
    return made[name] = {top + L"\\list.m3u8", top + L"\\music"};
}

void profile(const char* name, const char* extension, const char* options, int count = small_count) {
    const auto [list, folder] = make_files(extension, options, count);
    kit::loaded_libraries libraries(kit::stage::started);
    stage_clock reading, refusing, expanding, streams, tags, whole_add, finding, folder_add;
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
        });
        timed(expanding, [&] {
            std::vector<list_info> rows;
            for (auto expander : components<file_expander>())
                expander->expand(entry.path.c_str(), rows);
        });
        component_ptr<stream> source;
        timed(streams, [&] { source = core::create_stream(entry.path.c_str(), false); });
        timed(tags, [&] { bench::keep(core::create_tag(source.get(), &entry)); });
    }
    playlist& rows = *core::get_player(true)->add_playlist(L"profile", false);
    timed(whole_add, [&] { rows.add(list.c_str()); });
    // As a folder is added: its files found, then each added by its path.
    std::vector<std::wstring> files;
    timed(finding,
          [&] { utility::find_files(folder.c_str(), core::build_openfolder_mask(false).c_str(), files, true); });
    playlist& folder_rows = *core::get_player(true)->add_playlist(L"profile of the folder", false);
    timed(folder_add, [&] {
        for (const std::wstring& file : files)
            folder_rows.add(file.c_str());
    });
    auto show = [&](const char* stage, const stage_clock& clock) {
        std::printf("  %-14s %-44s wall %7.3f s   cpu %7.3f s\n", name, stage,
                    std::chrono::duration<double>(clock.wall).count(), clock.cpu);
    };
    show("reading the list", reading);
    show("readers turning each down", refusing);
    show("expanders (a chain's or a sheet's rows)", expanding);
    show("opening each stream", streams);
    show("reading each tag", tags);
    show("the whole add into a playlist", whole_add);
    show("finding the folder's files", finding);
    show("adding the folder's files", folder_add);
    std::printf("  %-14s rows %d from the list, %d from the folder, of %d files\n", name, rows.count(),
                folder_rows.count(), count);
    if (count < large_count)
        return;
    // The same files again, a tenth at a time into one playlist: whether a row costs more in a longer list.
    playlist& tenths = *core::get_player(true)->add_playlist(L"tenths", false);
    for (int tenth = 0; tenth < 10; ++tenth) {
        stage_clock clock;
        const int before = tenths.count();
        const std::wstring part =
            folder.substr(0, folder.rfind(L'\\')) + L"\\tenth " + std::to_wstring(tenth) + L".m3u8";
        timed(clock, [&] { tenths.add(part.c_str()); });
        std::printf("  20,000 WAV     tenth %d, into a list of %6d rows             wall %7.3f s   cpu %7.3f s\n",
                    tenth, before, std::chrono::duration<double>(clock.wall).count(), clock.cpu);
    }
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

BENCHMARK(stages_of_an_add_of_cue_sheets) {
    profile("cue sheet", "cue", "-c:a pcm_s16le");
}

// What grows, where ten times the files take more than ten times as long.
BENCHMARK(stages_of_an_add_of_ten_times_the_files) {
    profile("20,000 WAV", "wav", "-c:a pcm_s16le", large_count);
}

// The same 2,000 files added into an empty playlist and into one that already holds 18,000 rows: what a row costs by
// the length of the list it joins. The files are read once before, so that every add finds them in the cache. A
// single add moves by a fifth with the machine's load: the two adds take turns over several rounds, and the figures
// are the medians of their rounds.
BENCHMARK(rows_added_into_a_long_list) {
    constexpr int rounds = 7;
    const std::wstring list = make_files("wav", "-c:a pcm_s16le", small_count).list;
    kit::loaded_libraries libraries(kit::stage::started);
    core::get_player(true)->add_playlist(L"warm", false)->add(list.c_str());
    playlist& empty = *core::get_player(true)->add_playlist(L"empty", false);
    playlist& longer = *core::get_player(true)->add_playlist(L"growing", false);
    while (longer.count() < large_count - small_count)
        longer.add(list.c_str());
    const int before = longer.count();
    const auto wall = [](const stage_clock& clock) { return std::chrono::duration<double>(clock.wall).count(); };
    std::vector<double> empty_walls, empty_cpus, long_walls, long_cpus;
    for (int round = 0; round < rounds; ++round) {
        stage_clock into_empty, into_long;
        empty.clear();
        timed(into_empty, [&] { empty.add(list.c_str()); });
        timed(into_long, [&] { longer.add(list.c_str()); });
        std::vector<std::wstring> added;
        for (int row = before; row < longer.count(); ++row)
            added.push_back(longer.entry_at(row)->entry_id);
        for (const std::wstring& id : added)
            longer.remove(id.c_str());
        std::printf("  round %d, 2,000 WAV rows into 0 rows: wall %.3f s, cpu %.3f s; into %d rows: wall %.3f s, cpu "
                    "%.3f s\n",
                    round + 1, wall(into_empty), into_empty.cpu, before, wall(into_long), into_long.cpu);
        empty_walls.push_back(wall(into_empty)), empty_cpus.push_back(into_empty.cpu);
        long_walls.push_back(wall(into_long)), long_cpus.push_back(into_long.cpu);
    }
    const auto median = [](std::vector<double> values) {
        std::ranges::sort(values);
        return values[values.size() / 2];
    };
    bench::report("2,000 rows added into a list of 18,000, against into an empty one (wall, medians)",
                  median(long_walls), median(empty_walls), 1.2);
    bench::report("(the same, processor time)", median(long_cpus), median(empty_cpus), 1.2);
}
