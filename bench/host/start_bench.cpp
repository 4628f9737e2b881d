// The whole program with an MP3 on its command line, against a bare one that opens a window and streams PCM.
//
// The start ends when the first sample that is not silence reaches the sound sink. The recording arrives in the
// sink's blocks of 50 ms, so the moment that a block arrives is a coarse clock; the sink's own clock, the count of
// frames recorded, places the sample within its block. Each arrival of a block bounds that clock from above, and the
// earliest bound, over every block of the run, is where the sample was.
//
// The sink also begins a new sound only at its steps of 50 ms, whichever program plays. The programs are started at
// ten moments spread evenly over a step, from a block's arrival on, so that the median holds half a step's wait for
// both rather than falling on a step.
#include "bench/support/benchmark.h"
#include "common/core/handles.h"
#include "tests/kit/files.h"
#include "tests/kit/fixtures.h"
#include "tests/kit/process.h"
#include "tests/kit/recorder.h"
#include "tests/kit/tools.h"
#include "tests/kit/wait.h"

#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace {

constexpr int rounds = 10;
constexpr int step_ms = 50;
constexpr int settling_ms = 1500;
constexpr int patience_ms = 10000;
constexpr double sink_rate = 44100;
constexpr int frame_size = 4;
constexpr double bytes_per_megabyte = 1 << 20;
constexpr double start_limit = 1.4;
constexpr double memory_limit = 1.7;

using clock_type = std::chrono::steady_clock;

struct start_cost {
    double seconds;       // by the sink's clock
    double block_seconds; // when the block that holds the first sound arrived
    double megabytes;
};

double resident_megabytes(const kit::process& program) {
    PROCESS_MEMORY_COUNTERS counters{};
    if (!GetProcessMemoryInfo(program.handle(), &counters, sizeof counters))
        throw std::runtime_error("cannot read the program's memory use");
    return counters.WorkingSetSize / bytes_per_megabyte;
}

double seconds_since(clock_type::time_point start, clock_type::time_point moment) {
    return std::chrono::duration<double>(moment - start).count();
}

// What the sink plays, read as it arrives, with the sink's frame count set against this process's clock.
class sink_clock {
public:
    sink_clock()
        : file_(kit::unique_temp_path(L"pcm")),
          parec_({"sh", "-c", R"(PULSE_LATENCY_MSEC=50 exec stdbuf -o0 parec -d speakers.monitor >"$0")", file_}) {
        if (!kit::wait_until([&] { return read_more(); }))
            throw std::runtime_error("nothing arrives from the sound sink: " + parec_.errors());
    }

    // Reads what has arrived since the last look; returns whether anything had.
    bool read_more() {
        const auto now = clock_type::now();
        if (!file_handle_) {
            const HANDLE opened = CreateFileW(file_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                              OPEN_EXISTING, 0, nullptr);
            if (opened == INVALID_HANDLE_VALUE)
                return false;
            file_handle_.reset(opened);
        }
        char bytes[1 << 16];
        DWORD size = 0;
        bool arrived = false;
        while (ReadFile(file_handle_.get(), bytes, sizeof bytes, &size, nullptr) && size > 0) {
            const std::string_view block(bytes, size);
            if (const size_t loud = block.find_first_not_of('\0'); !first_loud_ && loud != block.npos) {
                first_loud_ = (read_ + loud) / frame_size;
                loud_block_arrived_ = now;
            }
            read_ += size;
            arrived = true;
        }
        if (!arrived)
            return false;
        const auto frames_then = now - std::chrono::duration_cast<clock_type::duration>(
                                           std::chrono::duration<double>(double(read_ / frame_size) / sink_rate));
        epoch_ = std::min(epoch_.value_or(frames_then), frames_then);
        return true;
    }

    // When the first frame that is not silence was played, and when its block arrived; empty until one has come.
    std::optional<std::pair<clock_type::time_point, clock_type::time_point>> first_sound() const {
        if (!first_loud_)
            return std::nullopt;
        const auto offset = std::chrono::duration_cast<clock_type::duration>(
            std::chrono::duration<double>(double(*first_loud_) / sink_rate));
        return std::pair(*epoch_ + offset, loud_block_arrived_);
    }

private:
    std::wstring file_;
    kit::background_tool parec_;
    unique_handle file_handle_;
    size_t read_ = 0;
    std::optional<clock_type::time_point> epoch_;
    std::optional<size_t> first_loud_;
    clock_type::time_point loud_block_arrived_;
};

start_cost start_once(const std::wstring& name, const std::wstring& song, int phase_ms) {
    {
        kit::recorder speakers;
        if (!kit::wait_until([&] { return kit::peak(speakers.next(0.3)) == 0; }))
            throw std::runtime_error("the last program still sounds");
    }
    sink_clock sink;
    Sleep(phase_ms);
    const auto started = clock_type::now();
    const kit::process program(name, {song});
    for (const auto deadline = started + std::chrono::milliseconds(patience_ms); !sink.first_sound();) {
        if (clock_type::now() > deadline)
            throw std::runtime_error("the program makes no sound");
        sink.read_more();
        Sleep(1);
    }
    // Later blocks bound the sink's clock too.
    for (const auto until = clock_type::now() + std::chrono::milliseconds(settling_ms); clock_type::now() < until;) {
        sink.read_more();
        kit::pump_for(1);
    }
    const auto [played, arrived] = *sink.first_sound();
    return {seconds_since(started, played), seconds_since(started, arrived), resident_megabytes(program)};
}

double median(std::vector<start_cost> costs, double start_cost::*figure) {
    std::ranges::sort(costs, {}, figure);
    return costs[costs.size() / 2].*figure;
}

void print_runs(const char* who, const std::vector<start_cost>& costs) {
    std::printf("  %-6s by the sink's clock:", who);
    for (const start_cost& cost : costs)
        std::printf(" %.3f", cost.seconds);
    std::printf("\n  %-6s by the block's arrival:", who);
    for (const start_cost& cost : costs)
        std::printf(" %.3f", cost.block_seconds);
    std::printf("\n");
}

} // namespace

BENCHMARK(starting) {
    const std::wstring song = kit::fixtures::mp3(kit::tone(440, 30));
    std::vector<start_cost> ours, bare;
    for (int round = 0; round < rounds; ++round) {
        const int phase_ms = round * step_ms / rounds;
        ours.push_back(start_once(L"vumo_player.exe", song, phase_ms));
        bare.push_back(start_once(L"bare_player.exe", song, phase_ms));
    }
    print_runs("ours", ours);
    print_runs("bare", bare);
    bench::report("from start to first sound, against a bare program, the median of ten",
                  median(ours, &start_cost::seconds), median(bare, &start_cost::seconds), start_limit);
    bench::report("resident memory while playing an MP3, against a bare program", median(ours, &start_cost::megabytes),
                  median(bare, &start_cost::megabytes), memory_limit, "MB");
}
