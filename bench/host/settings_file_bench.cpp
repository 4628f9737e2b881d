// The whole program starting on a settings file of 20 MB, against reading that file bare. What the large file adds to
// the time until the main window shows is set against one plain read of its bytes in this process.
#include "bench/support/benchmark.h"
#include "tests/kit/files.h"
#include "tests/kit/process.h"
#include "tests/kit/wait.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int rounds = 5;
constexpr double limit = 3;
constexpr std::size_t megabytes = 20;
constexpr int longest_start_ms = 300'000;

// A file as it grows by use: the player's own sections after a long one that it never asks for, so that each key
// that it reads lies behind the bulk, and a long list in one of its own sections.
std::string settings_of(std::size_t size, const std::string& own) {
    std::string text = "[history]\r\n";
    for (int number = 0; text.size() < size / 2; ++number) {
        char line[128];
        std::snprintf(line, sizeof line, "entry%07d=C:\\음악\\가수 %d\\앨범 %d\\노래 %d.mp3\r\n", number, number % 97,
                      number % 31, number);
        text += line;
    }
    text += own;
    text += "[app]\r\n";
    for (int number = 0; text.size() < size; ++number) {
        char line[128];
        std::snprintf(line, sizeof line, "recent%07d=C:\\음악\\목록 %d.m3u8\r\n", number, number);
        text += line;
    }
    return text;
}

HWND shown_main_window() {
    const HWND window = FindWindowW(L"VuMoMainWindow", nullptr);
    return window && IsWindowVisible(window) ? window : nullptr;
}

// Until the main window shows and answers, which it does once every library has started; the program is killed
// afterwards, so that it writes nothing back.
double seconds_to_main_window() {
    const auto started = std::chrono::steady_clock::now();
    const kit::process program(L"vumo_player.exe");
    if (!kit::wait_until([] { return shown_main_window() != nullptr; }, longest_start_ms))
        throw std::runtime_error("the main window does not show");
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(shown_main_window(), WM_NULL, 0, 0, SMTO_BLOCK, longest_start_ms, &answer))
        throw std::runtime_error("the main window does not answer");
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

// From the main window's close until the program has saved its settings and ended.
double seconds_to_exit() {
    const kit::process program(L"vumo_player.exe");
    if (!kit::wait_until([] { return shown_main_window() != nullptr; }, longest_start_ms))
        throw std::runtime_error("the main window does not show");
    const auto closed = std::chrono::steady_clock::now();
    PostMessageW(shown_main_window(), WM_CLOSE, 0, 0);
    program.wait();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - closed).count();
}

double median(std::vector<double> values) {
    std::ranges::sort(values);
    return values[values.size() / 2];
}

} // namespace

BENCHMARK(starting_on_a_large_settings_file) {
    const std::wstring path = kit::program_path(L"vumo_player.ini");
    // The settings that a first start leaves.
    {
        const kit::process first(L"vumo_player.exe");
        if (!kit::wait_until([] { return shown_main_window() != nullptr; }))
            throw std::runtime_error("the main window does not show");
        PostMessageW(shown_main_window(), WM_CLOSE, 0, 0);
        first.wait();
    }
    const std::string own = kit::read_file(path);
    const std::string large = settings_of(megabytes << 20, own);

    // The medians of a run with each file, taken in turns.
    const auto with_each_file = [&](double (*run)()) {
        std::vector<double> usual, larger;
        for (int round = 0; round < rounds; ++round) {
            kit::write_file(path, own);
            usual.push_back(run());
            kit::write_file(path, large);
            larger.push_back(run());
        }
        return std::pair(median(usual), median(larger));
    };

    const auto [usual_start, large_start] = with_each_file(seconds_to_main_window);
    const bench::cost bare = bench::measure([&] { bench::keep(kit::read_file(path)); });
    std::printf(
        "to the main window answering: %.3f s with the usual file, %.3f s with %zu MB; a read of the file %.4f s\n",
        usual_start, large_start, megabytes, bare.wall);
    bench::report("what 20 MB of settings add to the start, against one read of the file",
                  std::max(0.0, large_start - usual_start), bare.wall, limit);

    // Each value saved reads the file again, so that a change that another program made meanwhile is kept.
    const auto [usual_exit, large_exit] = with_each_file(seconds_to_exit);
    std::printf("from closing to the end: %.3f s with the usual file, %.3f s with %zu MB\n", usual_exit, large_exit,
                megabytes);
    bench::report("what 20 MB of settings add to the exit, against one read of the file",
                  std::max(0.0, large_exit - usual_exit), bare.wall);
}
