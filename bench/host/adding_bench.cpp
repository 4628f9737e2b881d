// The whole program given 2,000 files of each kind that it reads, as an M3U8 and as a folder on its command line,
// against a bare program that opens each of the same files and reads its first 64 KiB and its size; and 20,000 files
// against 2,000, on the command line and handed to a program that runs already.
#include "bench/support/benchmark.h"
#include "tests/kit/desktop.h"
#include "tests/kit/files.h"
#include "tests/kit/process.h"
#include "tests/kit/tools.h"
#include "tests/kit/wait.h"
#include "tests/kit/window_watch.h"

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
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
constexpr int running_rounds = 5;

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
// A cue sheet of two tracks stands in its folder with its image, which the folder's add also finds. Made once in a
// run: the benchmarks that add the same files share them.
struct files_of_kind {
    std::wstring folder;
    std::wstring list;
};

files_of_kind make_files(const kind& made, int count) {
    const std::wstring name =
        std::wstring(made.extension, made.extension + std::strlen(made.extension)) + std::to_wstring(count);
    static std::map<std::wstring, files_of_kind> already;
    if (const auto found = already.find(name); found != already.end())
        return found->second;
    std::wstring top = kit::temp_folder(name);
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
    return already[name] = {top + L"\\music", top + L"\\list.m3u8"};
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

// The program's top-level window of the class, once it has one.
HWND window_of(DWORD process_id, const wchar_t* class_name) {
    HWND window = nullptr;
    while ((window = FindWindowExW(nullptr, window, class_name, nullptr))) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == process_id)
            return window;
    }
    return nullptr;
}

// Once it is shown: while the program makes it, nobody can reach it.
HWND shown_main_window_of(DWORD process_id) {
    const HWND window = window_of(process_id, L"VuMoMainWindow");
    return window && IsWindowVisible(window) ? window : nullptr;
}

// What the window's thread did while a message to it waited: its processor time then, and where it stood each time
// that it was looked at, from a little after the message was sent until it was answered.
struct wait_seen {
    double seconds = 0;
    double ran = 0;
    std::vector<std::string> stacks;
};

// Looks at the window's thread every `sample_ms` while a message to it has waited more than that.
class wait_sampler {
public:
    static constexpr DWORD sample_ms = 20;
    static constexpr int most_samples = 100;

    wait_sampler(HANDLE process, DWORD thread_id)
        : process_(process), thread_id_(thread_id),
          thread_(OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, thread_id)), sampler_([this] { sample(); }) {}
    ~wait_sampler() {
        {
            const std::lock_guard lock(lock_);
            ending_ = true;
        }
        changed_.notify_all();
        sampler_.join();
    }
    wait_sampler(const wait_sampler&) = delete;
    wait_sampler& operator=(const wait_sampler&) = delete;

    void sent() {
        {
            const std::lock_guard lock(lock_);
            sent_at_ = clock_type::now();
            stacks_.clear();
        }
        ran_before_ = kit::processor_seconds(thread_.get());
        changed_.notify_all();
    }

    // Without its stacks, which `frames_of_the_last_wait` reads into frames until the next message is sent.
    wait_seen answered() {
        const std::lock_guard lock(lock_);
        const double waited = seconds_since(*sent_at_);
        sent_at_.reset();
        return {waited, kit::processor_seconds(thread_.get()) - ran_before_, {}};
    }

    std::vector<std::string> frames_of_the_last_wait() {
        const std::lock_guard lock(lock_);
        std::vector<std::string> frames;
        for (const auto& stack : stacks_)
            frames.push_back(kit::frames_in(process_, stack));
        return frames;
    }

private:
    void sample() {
        std::unique_lock lock(lock_);
        while (!ending_) {
            changed_.wait_for(lock, std::chrono::milliseconds(sample_ms));
            if (!sent_at_ || seconds_since(*sent_at_) * 1000 < sample_ms || stacks_.size() >= most_samples)
                continue;
            // The stack is read outside the lock, so that an answer is taken at once.
            const auto since = *sent_at_;
            lock.unlock();
            auto stack = kit::stack_of(process_, thread_id_);
            lock.lock();
            if (sent_at_ == since)
                stacks_.push_back(std::move(stack));
        }
    }

    HANDLE process_;
    DWORD thread_id_;
    unique_handle thread_;
    std::mutex lock_;
    std::condition_variable changed_;
    bool ending_ = false;
    std::optional<clock_type::time_point> sent_at_;
    std::vector<std::optional<std::vector<ULONG_PTR>>> stacks_;
    double ran_before_ = 0;
    std::thread sampler_;
};

// The samples of one wait, each different stack once with how often it was seen, the most often first.
void print_wait(const wait_seen& wait, const char* what) {
    std::printf("  %s: %.3f s, in which the window's thread ran for %.3f s; its stack every %lu ms meanwhile:\n", what,
                wait.seconds, wait.ran, wait_sampler::sample_ms);
    std::map<std::string, int> seen;
    for (const std::string& stack : wait.stacks)
        ++seen[stack];
    std::vector<std::pair<int, std::string>> often;
    for (const auto& [stack, times] : seen)
        often.emplace_back(times, stack);
    std::ranges::sort(often, std::greater());
    for (const auto& [times, stack] : often)
        std::printf("  seen %d times:\n%s", times, stack.c_str());
    std::fflush(stdout);
}

// The longest wait of a message to the main window, with where it came, in seconds from the program's start.
struct longest_wait {
    wait_seen wait;
    double at = 0;
};

struct add_cost {
    double seconds;
    // From the main window's showing until the list shows its first row the program is still starting: the list
    // window is shown and the libraries started. From then on the add runs, and the window must answer.
    longest_wait starting;
    longest_wait adding;
};

// From the start of the program to the last row in its list, with the longest wait of a message sent to its main
// window meanwhile, from its showing to the first row and after it.
add_cost add_in_player(const std::wstring& path, int rows) {
    const auto started = clock_type::now();
    kit::process player(L"vumo_player.exe", {path});
    longest_wait starting, adding;
    HWND list = nullptr;
    HWND main = nullptr;
    std::optional<wait_sampler> sampler;
    bool has_rows = false;
    while (seconds_since(started) < 900) {
        if (!main && (main = shown_main_window_of(player.id())))
            sampler.emplace(player.handle(), GetWindowThreadProcessId(main, nullptr));
        if (!list)
            list = rows_of(player.id());
        const LRESULT shown = list ? SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) : 0;
        if (shown >= rows)
            return {seconds_since(started), starting, adding};
        has_rows = has_rows || shown > 0;
        if (main) {
            sampler->sent();
            DWORD_PTR answer = 0;
            SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &answer);
            longest_wait& longest = has_rows ? adding : starting;
            if (wait_seen wait = sampler->answered(); wait.seconds > longest.wait.seconds) {
                wait.stacks = sampler->frames_of_the_last_wait();
                longest = {std::move(wait), seconds_since(started)};
            }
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
    double bare_with_images;  // from a list of cue sheets; else as `bare`
    double longest_answer;    // while the add ran, after the first row
    double longest_answer_at; // the share of the add's time before it came
    double longest_answer_starting;
};

measured add_once(const files_of_kind& files, bool as_folder, const kind& made, int count, int round) {
    const std::wstring& path = as_folder ? files.folder : files.list;
    int rows = count * made.rows_per_file;
    // The folder also holds each sheet's image.
    if (as_folder && made.rows_per_file > 1)
        rows += count;
    const bool sheets_of_a_list = !as_folder && made.rows_per_file > 1;
    const add_cost ours = add_in_player(path, rows);
    // A long wait says where the window's thread was, so that its cause can be found.
    for (const auto& [longest, when] :
         {std::pair{&ours.starting, "before the first row"}, std::pair{&ours.adding, "while the rows came"}}) {
        if (longest->wait.seconds <= answer_limit)
            continue;
        const std::string what = "round " + std::to_string(round + 1) + ", the longest answer " + when + ", " +
                                 std::to_string(int(100 * longest->at / ours.seconds)) + "% of the way through";
        print_wait(longest->wait, what.c_str());
    }
    const double bare = bare_reading(path, count);
    return {ours.seconds,
            bare,
            sheets_of_a_list ? bare_reading(path, count, true) : bare,
            ours.adding.wait.seconds,
            ours.adding.at / ours.seconds,
            ours.starting.wait.seconds};
}

double median(std::vector<double> values) {
    std::ranges::sort(values);
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The least of each figure over the rounds, and the longest answers.
measured add_of(const files_of_kind& files, bool as_folder, const kind& made, int count) {
    measured least{1e9, 1e9, 1e9, 0, 0, 0};
    for (int round = 0; round < rounds; ++round) {
        const measured once = add_once(files, as_folder, made, count, round);
        least.ours = std::min(least.ours, once.ours);
        least.bare = std::min(least.bare, once.bare);
        least.bare_with_images = std::min(least.bare_with_images, once.bare_with_images);
        if (once.longest_answer > least.longest_answer)
            least.longest_answer = once.longest_answer, least.longest_answer_at = once.longest_answer_at;
        least.longest_answer_starting = std::max(least.longest_answer_starting, once.longest_answer_starting);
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
        bench::report("(the same, from the window's showing to the first row)", cost.longest_answer_starting,
                      answer_limit);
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

// A second of silence whose title no file of the adds has: the row that stands in the list between adds.
std::wstring make_clearing_file() {
    static const std::wstring made = [] {
        const std::wstring path = kit::temp_path(L"비움.wav");
        kit::python(R"(
import subprocess
subprocess.run(['ffmpeg', '-v', 'error', '-y', '-f', 'lavfi', '-i', 'anullsrc=r=44100:cl=stereo', '-t', '1',
                '-metadata', 'title=비움', '-c:a', 'pcm_s16le', sys.argv[1]], check=True))",
                    {path});
        return path;
    }();
    return made;
}

// A program that runs, has shown its window and its list, and takes what a second start hands it, as the second
// start hands it over: its command line, each word after a NUL, here one path and no "/add", so that the rows of the
// path replace those of the list and the first of them plays once all are in.
class running_player {
public:
    running_player() : player_(L"vumo_player.exe", {make_clearing_file()}) {
        const bool started = kit::wait_until(
            [&] {
                if (player_.exit_code())
                    throw std::runtime_error("the player ended as it started");
                main_ = shown_main_window_of(player_.id());
                host_ = window_of(player_.id(), L"VuMo Player Host");
                list_ = rows_of(player_.id());
                return main_ && host_ && list_ && kit::title_of(main_).find(L"비움") != std::wstring::npos;
            },
            60'000);
        if (!started)
            throw std::runtime_error("the player did not play its first row within 60 s");
    }

    // The list holds the silent row alone again, which has played: nothing plays while the next add runs.
    void clear() {
        hand_over(make_clearing_file());
        bool played = false;
        if (!wait_for([&] {
                played = played || (rows() == 1 && kit::title_of(main_).find(L"비움") != std::wstring::npos);
                return played && kit::title_of(main_).find(L"비움") == std::wstring::npos;
            }))
            throw std::runtime_error("the list was not cleared within 900 s");
    }

    // From the moment the list is handed over until its first row plays, which the program does once it has added
    // every row and taken away the one before them.
    double add(const std::wstring& list, int rows_expected) {
        const auto handed = clock_type::now();
        hand_over(list);
        if (!wait_for([&] { return kit::title_of(main_).find(L"노래") != std::wstring::npos; }))
            throw std::runtime_error("the add did not end within 900 s");
        const double seconds = seconds_since(handed);
        // The rows on show follow their list a moment later.
        if (!wait_for([&] { return rows() == rows_expected; }, 10))
            throw std::runtime_error("the add left " + std::to_string(rows()) + " rows, not " +
                                     std::to_string(rows_expected));
        return seconds;
    }

private:
    void hand_over(const std::wstring& path) {
        std::wstring packed = L'\0' + path;
        constexpr ULONG_PTR open_request_mark = 0x56754D6F;
        COPYDATASTRUCT data{open_request_mark, DWORD(packed.size() * sizeof(wchar_t)), packed.data()};
        DWORD_PTR taken = 0;
        SendMessageTimeoutW(host_, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_NORMAL, 5000, &taken);
        if (!taken)
            throw std::runtime_error("the running player did not take the list");
    }

    int rows() const { return int(SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0)); }

    template <class Condition>
    bool wait_for(Condition&& condition, double most_seconds = 900) {
        const auto started = clock_type::now();
        while (!condition()) {
            if (player_.exit_code())
                throw std::runtime_error("the player ended during the add");
            if (seconds_since(started) > most_seconds)
                return false;
            Sleep(5);
        }
        return true;
    }

    kit::process player_;
    HWND main_ = nullptr;
    HWND host_ = nullptr;
    HWND list_ = nullptr;
};

} // namespace

BENCHMARK(adding_ten_times_the_files) {
    const kind& wav = kinds[0];
    const files_of_kind small_files = make_files(wav, small_count);
    const files_of_kind large_files = make_files(wav, large_count);
    // As a user starts the program with a list: its start is part of each figure.
    std::vector<measured> small, large;
    for (int round = 0; round < rounds; ++round) {
        small.push_back(add_once(small_files, false, wav, small_count, round));
        large.push_back(add_once(large_files, false, wav, large_count, round));
    }
    auto median_of = [](const std::vector<measured>& rounds_made, double measured::*figure) {
        std::vector<double> values;
        for (const measured& once : rounds_made)
            values.push_back(once.*figure);
        return median(values);
    };
    auto longest_of = [](const std::vector<measured>& rounds_made) {
        return std::ranges::max_element(rounds_made, {}, &measured::longest_answer);
    };
    bench::report("20,000 WAV files from an M3U8 at the program's start, against 2,000",
                  median_of(large, &measured::ours), median_of(small, &measured::ours), growth_limit);
    bench::report("(the bare loop over 20,000 files, against 2,000)", median_of(large, &measured::bare),
                  median_of(small, &measured::bare));
    bench::report("2,000 WAV files, the longest answer meanwhile", longest_of(small)->longest_answer, answer_limit, 1);
    std::printf("  the longest answer came %.0f%% of the way through the add of 20,000\n",
                100 * longest_of(large)->longest_answer_at);
    bench::report("20,000 WAV files, the longest answer meanwhile", longest_of(large)->longest_answer, answer_limit, 1);
    double starting = 0;
    for (const measured& once : large)
        starting = std::max(starting, once.longest_answer_starting);
    bench::report("(the same, from the window's showing to the first row)", starting, answer_limit);

    // The start's time moves with the machine's load as much as the whole add of 2,000: into a program that runs, the
    // adds of both sizes take turns, and each figure is the median of its rounds.
    running_player player;
    std::vector<double> small_adds, large_adds;
    for (int round = 0; round < running_rounds; ++round) {
        player.clear();
        small_adds.push_back(player.add(small_files.list, small_count));
        player.clear();
        large_adds.push_back(player.add(large_files.list, large_count));
    }
    std::printf("  handed to the running program, %d rounds each: 2,000 files %.3f to %.3f s, 20,000 files %.3f to "
                "%.3f s\n",
                running_rounds, *std::ranges::min_element(small_adds), *std::ranges::max_element(small_adds),
                *std::ranges::min_element(large_adds), *std::ranges::max_element(large_adds));
    bench::report("20,000 WAV files from an M3U8 handed to the running program, against 2,000", median(large_adds),
                  median(small_adds), growth_limit);
}
