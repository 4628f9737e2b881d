// The whole program with an MP3 on its command line, against a bare one that opens a window and streams PCM.
#include "bench/support/benchmark.h"
#include "tests/kit/fixtures.h"
#include "tests/kit/process.h"
#include "tests/kit/recorder.h"
#include "tests/kit/wait.h"

#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace {

constexpr int rounds = 5;
constexpr int settling_ms = 1500;
constexpr double bytes_per_megabyte = 1 << 20;
constexpr double start_limit = 1.4;
constexpr double memory_limit = 1.7;

struct start_cost {
    double seconds;
    double megabytes;
};

double resident_megabytes(const kit::process& program) {
    PROCESS_MEMORY_COUNTERS counters{};
    if (!GetProcessMemoryInfo(program.handle(), &counters, sizeof counters))
        throw std::runtime_error("cannot read the program's memory use");
    return counters.WorkingSetSize / bytes_per_megabyte;
}

start_cost start_once(const std::wstring& name, const std::wstring& song) {
    kit::recorder speakers;
    if (!kit::wait_until([&] { return kit::peak(speakers.next(0.3)) == 0; }))
        throw std::runtime_error("the last program still sounds");
    const kit::recorder from_silence;
    const auto started = std::chrono::steady_clock::now();
    const kit::process program(name, {song});
    if (!from_silence.wait_for_sound())
        throw std::runtime_error("the program makes no sound");
    const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - started;
    kit::pump_for(settling_ms);
    return {waited.count(), resident_megabytes(program)};
}

double median(std::vector<start_cost> costs, double start_cost::*figure) {
    std::ranges::sort(costs, {}, figure);
    return costs[costs.size() / 2].*figure;
}

} // namespace

BENCHMARK(starting) {
    const std::wstring song = kit::fixtures::mp3(kit::tone(440, 30));
    std::vector<start_cost> ours, bare;
    for (int round = 0; round < rounds; ++round) {
        ours.push_back(start_once(L"vumo_player.exe", song));
        bare.push_back(start_once(L"bare_player.exe", song));
    }
    bench::report("from start to first sound, against a bare program", median(ours, &start_cost::seconds),
                  median(bare, &start_cost::seconds), start_limit);
    bench::report("resident memory while playing an MP3, against a bare program", median(ours, &start_cost::megabytes),
                  median(bare, &start_cost::megabytes), memory_limit, "MB");
}
