// Benchmarks set our figure against a reference from the same run; only the ratio means anything on another machine.
#pragma once

#include "tests/kit/tools.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// In seconds. Under Wine, `cpu` leaves out what Wine's server does for the process: judge file work by `wall`.
struct cost {
    double cpu;
    double wall;
};

// The cost of one call, the least of three rounds. Short work is repeated within a round, for the clock is coarse.
// `cpu` counts every thread of the process. `prepare` runs before each call, and is not counted.
cost measure(const std::function<void()>& work, const std::function<void()>& prepare = {});
// For work that cannot be repeated or takes long.
cost measure_once(const std::function<void()>& work);
// Of a Linux program, the least of three runs; its output is thrown away.
cost measure_tool(const kit::command& words);

// Prints both figures, their ratio and, if one is given, whether the ratio stays within its limit.
void report(const std::string& what, double ours, double reference, double limit = 0, const char* unit = "s");

// The seconds that each operation of a run took, by name.
using operation_seconds = std::vector<std::pair<const char*, double>>;
// Runs the operations at both sizes and reports, for each, its time at the larger size against that at the smaller
// one. Returns the larger run's seconds.
operation_seconds report_growth(const std::function<operation_seconds(int)>& run, int small_size, int large_size,
                                double limit);

// Python that defines `tracks(count)`, which yields the number, artist, album and title of each of so many made-up
// tracks: the same ones in every benchmark of long lists.
inline const std::string made_up_tracks = R"(
import random
random.seed(1)
def tracks(count):
    for n in range(count):
        yield n, f'가수 Artist {random.randrange(3000)}', f'Album {n // 12}', f'노래 Song {random.random():.8f}'
)";

// Keeps the optimiser from dropping the computation of a value.
template <class Value>
void keep(const Value& value) {
    asm volatile("" : : "r"(&value) : "memory");
}

struct registration {
    registration(const char* name, void (*function)());
};

} // namespace bench

#define BENCHMARK(name)                                                                                                \
    static void name();                                                                                                \
    static const bench::registration name##_registration(#name, name);                                                 \
    static void name()
