#include "bench/support/benchmark.h"

#include "tests/kit/crash_report.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace bench {
namespace {

constexpr int rounds = 3;
constexpr double round_seconds = 0.5;

struct benchmark {
    const char* name;
    void (*function)();
};

std::vector<benchmark>& benchmarks() {
    static std::vector<benchmark> all;
    return all;
}

double wall_seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double cpu_seconds() {
    FILETIME created, ended, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user);
    auto seconds = [](FILETIME time) { return (time.dwHighDateTime * 0x1p32 + time.dwLowDateTime) / 1e7; };
    return seconds(kernel) + seconds(user);
}

cost least_of_rounds(const std::function<cost()>& round) {
    cost least{HUGE_VAL, HUGE_VAL};
    for (int index = 0; index < rounds; ++index) {
        cost each = round();
        least = {std::min(least.cpu, each.cpu), std::min(least.wall, each.wall)};
    }
    return least;
}

cost measure_round(const std::function<void()>& work, const std::function<void()>& prepare) {
    cost total{};
    long long calls = 0;
    const double start = wall_seconds();
    do {
        // Growing batches keep the reading of the clocks out of the figure.
        const long long batch = prepare ? 1 : calls / 2 + 1;
        if (prepare)
            prepare();
        cost each = measure_once([&] {
            for (long long call = 0; call < batch; ++call)
                work();
        });
        total = {total.cpu + each.cpu, total.wall + each.wall};
        calls += batch;
    } while (wall_seconds() - start < round_seconds);
    return {total.cpu / calls, total.wall / calls};
}

// Runs those whose "program:name" holds the filter.
void run_benchmarks(const std::string& program, const char* filter) {
    for (const benchmark& each : benchmarks()) {
        const std::string name = program + ':' + each.name;
        if (name.find(filter) == name.npos)
            continue;
        std::printf("%s\n", name.c_str());
        std::fflush(stdout);
        each.function();
    }
}

} // namespace

cost measure(const std::function<void()>& work, const std::function<void()>& prepare) {
    return least_of_rounds([&] { return measure_round(work, prepare); });
}

cost measure_once(const std::function<void()>& work) {
    const double cpu = cpu_seconds(), wall = wall_seconds();
    work();
    const double elapsed = wall_seconds() - wall;
    return {cpu_seconds() - cpu, elapsed};
}

cost measure_tool(const kit::command& words) {
    return least_of_rounds([&] {
        const std::string figures = kit::python(R"(
import resource, subprocess, time
start = time.perf_counter()
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, check=True)
used = resource.getrusage(resource.RUSAGE_CHILDREN)
print(used.ru_utime + used.ru_stime, time.perf_counter() - start)
)",
                                                words);
        return cost{std::stod(figures), std::stod(figures.substr(figures.find(' ')))};
    });
}

void report(const std::string& what, double ours, double reference, double limit, const char* unit) {
    const double ratio = ours / reference;
    std::printf("  %-52s ours %9.4g %s   reference %9.4g %s   ratio %7.3f", what.c_str(), ours, unit, reference, unit,
                ratio);
    if (limit > 0)
        std::printf("   %s %g", ratio <= limit ? "within" : "ABOVE", limit);
    std::printf("\n");
    std::fflush(stdout);
}

operation_seconds report_growth(const std::function<operation_seconds(int)>& run, int small_size, int large_size,
                                double limit) {
    const operation_seconds small = run(small_size);
    operation_seconds large = run(large_size);
    for (std::size_t index = 0; index < small.size(); ++index)
        report(small[index].first, large[index].second, small[index].second, limit);
    return large;
}

registration::registration(const char* name, void (*function)()) {
    benchmarks().push_back({name, function});
}

} // namespace bench

int main(int argc, char** argv) try {
    kit::report_crashes();
    std::string program = argv[0];
    program.erase(0, program.find_last_of("\\/") + 1);
    bench::run_benchmarks(program.substr(0, program.rfind('.')), argc > 1 ? argv[1] : "");
} catch (const std::exception& error) {
    std::printf("Failure: %s\n", error.what());
    return EXIT_FAILURE;
}
