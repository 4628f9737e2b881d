// The whole program given 2,000 files of each kind that it reads, as an M3U8 and as a folder on its command line,
// against a bare program that opens each of the same files and reads its first 64 KiB and its size.
#include "bench/support/benchmark.h"
#include "tests/kit/files.h"
#include "tests/kit/process.h"
#include "tests/kit/tools.h"
#include "tests/kit/wait.h"

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int small_count = 2'000;
constexpr int large_count = 20'000;
constexpr double add_limit = 5;
constexpr double growth_limit = 11;
constexpr double answer_limit = 0.1;
constexpr int list_control_id = 1002;
constexpr int rounds = 3;

using clock_type = std::chrono::steady_clock;

double seconds_since(clock_type::time_point start) {
    return std::chrono::duration<double>(clock_type::now() - start).count();
}

struct kind {
    const char* benchmark;
    const char* name;
    const char* extension;
    // ffmpeg's options for a second of tone with a title, an artist and an album.
    const char* options;
    int rows_per_file;
};

constexpr kind kinds[] = {
    {"adding_wav", "WAV", "wav", "-c:a pcm_s16le", 1},
    {"adding_mp3", "MP3 with ID3v2", "mp3", "-c:a libmp3lame -b:a 128k -id3v2_version 3", 1},
    {"adding_flac", "FLAC", "flac", "-c:a flac", 1},
    {"adding_ogg", "Ogg", "ogg", "-c:a libvorbis", 1},
    {"adding_m4a", "M4A", "m4a", "-c:a aac -b:a 96k", 1},
    {"adding_wma", "WMA", "wma", "-c:a wmav2 -b:a 96k", 1},
    {"adding_cue_sheets", "cue sheet with its image", "cue", "-c:a pcm_s16le", 2},
};

// A folder of `count` files of the kind in albums of 100, with Hangul names, and an M3U8 that names each of them.
// A cue sheet of two tracks stands in its folder with its image, which the folder's add also finds.
struct files_of_kind {
    std::wstring folder;
    std::wstring list;
};

files_of_kind make_files(const kind& made, int count) {
    std::wstring top = kit::temp_folder(std::wstring(made.extension, made.extension + std::strlen(made.extension)) +
                                        std::to_wstring(count));
    kit::python(R"(
import os, shutil, subprocess
top, extension, options, count = sys.argv[1], sys.argv[2], sys.argv[3].split(), int(sys.argv[4])
sheet = extension == 'cue'
audio = 'wav' if sheet else extension
sample = os.path.join(top, 'sample.' + audio)
subprocess.run(['ffmpeg', '-v', 'error', '-y', '-f', 'lavfi', '-i', 'sine=frequency=440:duration=1',
                '-ac', '2', '-ar', '44100', '-metadata', 'title=노래', '-metadata', 'artist=가수',
                '-metadata', 'album=앨범'] + options + [sample], check=True)
names = []
for n in range(count):
    folder = os.path.join(top, 'music', f'앨범 {n // 100:03}')
    os.makedirs(folder, exist_ok=True)
    name = os.path.join(folder, f'{n % 100 + 1:02} 노래 {n}.{audio}')
    shutil.copyfile(sample, name)
    if sheet:
        image = os.path.basename(name)
        name = name[:-3] + 'cue'
        with open(name, 'w', encoding='utf-8') as out:
            out.write(f'PERFORMER "가수"\nTITLE "앨범 {n}"\nFILE "{image}" WAVE\n'
                      '  TRACK 01 AUDIO\n    TITLE "하나"\n    INDEX 01 00:00:00\n'
                      '  TRACK 02 AUDIO\n    TITLE "둘"\n    INDEX 01 00:00:50\n')
    names.append(name)
os.remove(sample)
def windows(path):
    return 'Z:' + os.path.abspath(path).replace('/', '\\')
with open(os.path.join(top, 'list.m3u8'), 'w', encoding='utf-8-sig') as out:
    out.write(''.join(windows(name) + '\n' for name in names)))",
                {top, made.extension, made.options, count});
    return {top + L"\\music", top + L"\\list.m3u8"};
}

BOOL CALLBACK find_rows(HWND window, LPARAM found) {
    wchar_t name[64];
    GetClassNameW(window, name, std::size(name));
    if (GetDlgCtrlID(window) == list_control_id && std::wstring_view(name) == WC_LISTVIEWW &&
        (GetWindowLongW(window, GWL_STYLE) & LVS_OWNERDATA)) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

struct rows_search {
    DWORD process_id;
    HWND found;
};

BOOL CALLBACK search_windows_of_process(HWND window, LPARAM parameter) {
    auto& search = *reinterpret_cast<rows_search*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search.process_id)
        EnumChildWindows(window, find_rows, reinterpret_cast<LPARAM>(&search.found));
    return !search.found;
}

// The rows of the playlist window of the program, once it has one.
HWND rows_of(DWORD process_id) {
    rows_search search{process_id, nullptr};
    EnumWindows(search_windows_of_process, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND main_window_of(DWORD process_id) {
    HWND window = nullptr;
    while ((window = FindWindowExW(nullptr, window, L"VuMoMainWindow", nullptr))) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == process_id)
            return window;
    }
    return nullptr;
}

struct add_cost {
    double seconds;
    double longest_answer;
    double longest_answer_at; // seconds from the start
};

// From the start of the program to the last row in its list, with the longest wait of a message sent to its main
// window meanwhile.
add_cost add_in_player(const std::wstring& path, int rows) {
    const auto started = clock_type::now();
    kit::process player(L"vumo_player.exe", {path});
    double longest_answer = 0, longest_answer_at = 0;
    HWND list = nullptr;
    HWND main = nullptr;
    while (seconds_since(started) < 900) {
        if (!main)
            main = main_window_of(player.id());
        if (!list)
            list = rows_of(player.id());
        if (list && SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) >= rows)
            return {seconds_since(started), longest_answer, longest_answer_at};
        if (main) {
            const auto asked = clock_type::now();
            DWORD_PTR answer = 0;
            SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &answer);
            if (const double answer = seconds_since(asked); answer > longest_answer)
                longest_answer = answer, longest_answer_at = seconds_since(started);
        }
        Sleep(20);
        if (player.exit_code())
            throw std::runtime_error("the player ended before its list was complete");
    }
    throw std::runtime_error("the list was not complete within 900 s");
}

// With `images`, the loop also reads the audio files that the list's cue sheets name.
double bare_reading(const std::wstring& path, int files, bool images = false) {
    const auto started = clock_type::now();
    kit::process bare(L"bare_reader.exe",
                      images ? std::vector<std::wstring>{path, L"--images"} : std::vector<std::wstring>{path});
    bare.wait();
    bench::keep(files);
    return seconds_since(started);
}

struct measured {
    double ours;
    double bare;
    double bare_with_images; // from a list of cue sheets; else as `bare`
    double longest_answer;
    double longest_answer_at;
};

measured add_of(const files_of_kind& files, bool as_folder, const kind& made, int count) {
    const std::wstring& path = as_folder ? files.folder : files.list;
    int rows = count * made.rows_per_file;
    // The folder also holds each sheet's image.
    if (as_folder && made.rows_per_file > 1)
        rows += count;
    const bool sheets_of_a_list = !as_folder && made.rows_per_file > 1;
    measured least{1e9, 1e9, 1e9, 0, 0};
    for (int round = 0; round < rounds; ++round) {
        add_cost ours = add_in_player(path, rows);
        least.ours = std::min(least.ours, ours.seconds);
        if (ours.longest_answer > least.longest_answer)
            least.longest_answer = ours.longest_answer, least.longest_answer_at = ours.longest_answer_at / ours.seconds;
        least.bare = std::min(least.bare, bare_reading(path, count));
        least.bare_with_images =
            sheets_of_a_list ? std::min(least.bare_with_images, bare_reading(path, count, true)) : least.bare;
    }
    return least;
}

void report_adding(const kind& made) {
    const files_of_kind files = make_files(made, small_count);
    const files_of_kind one_file = make_files(made, 1);
    double start = 1e9;
    for (int round = 0; round < rounds; ++round)
        start = std::min(start, add_in_player(one_file.list, made.rows_per_file).seconds);
    std::printf("  %s: the program's start with a list of one file takes %.3f s\n", made.name, start);
    for (bool as_folder : {false, true}) {
        const measured cost = add_of(files, as_folder, made, small_count);
        const std::string what = std::string(made.name) + (as_folder ? ", as a folder" : ", from an M3U8");
        bench::report(what + ", against opening and reading each", cost.ours, cost.bare, add_limit);
        // The player must open each sheet's image too, which the list does not name.
        if (!as_folder && made.rows_per_file > 1)
            bench::report(what + ", against opening and reading each and its image", cost.ours, cost.bare_with_images,
                          add_limit);
        bench::report(what + ", the longest answer meanwhile", cost.longest_answer, answer_limit, 1);
    }
}

template <std::size_t index>
void add_files_of_kind() {
    report_adding(kinds[index]);
}

// A benchmark of each kind, so that one kind can be run alone.
template <std::size_t... index>
auto register_each_kind(std::index_sequence<index...>) {
    return std::array{bench::registration(kinds[index].benchmark, add_files_of_kind<index>)...};
}

const auto kind_registrations = register_each_kind(std::make_index_sequence<std::size(kinds)>());

} // namespace

BENCHMARK(adding_ten_times_the_files) {
    const kind& wav = kinds[0];
    const measured small = add_of(make_files(wav, small_count), false, wav, small_count);
    const measured large = add_of(make_files(wav, large_count), false, wav, large_count);
    const files_of_kind one_file = make_files(wav, 1);
    double start = 1e9;
    for (int round = 0; round < rounds; ++round)
        start = std::min(start, add_in_player(one_file.list, 1).seconds);
    bench::report("20,000 WAV files from an M3U8, against 2,000", large.ours, small.ours, growth_limit);
    bench::report("(the same, less the program's start with a list of one file)", large.ours - start,
                  small.ours - start);
    bench::report("(the bare loop over 20,000 files, against 2,000)", large.bare, small.bare);
    std::printf("  the longest answer came %.0f%% of the way through the add of 20,000\n",
                100 * large.longest_answer_at);
    bench::report("20,000 WAV files, the longest answer meanwhile", large.longest_answer, answer_limit, 1);
}
