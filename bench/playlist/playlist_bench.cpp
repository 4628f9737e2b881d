// How the work on a playlist grows from 10,000 to 100,000 entries, and what loading the larger one costs.
#include "bench/playlist/long_list.h"
#include "bench/support/benchmark.h"
#include "common/core/config_section.h"
#include "common/core/core.h"
#include "common/core/text.h"
#include "contracts/play_manager.h"
#include "tests/kit/files.h"
#include "tests/kit/libraries.h"

#include <psapi.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string_view>

namespace {

constexpr int small_size = 10'000;
constexpr int large_size = 100'000;
constexpr double growth_limit = 13;

playlist& load_list() {
    core::get_player(true)->set_active_playlist(L"long");
    return *core::get_player(true)->get_active_playlist();
}

double seconds_to_load() {
    std::optional<kit::loaded_libraries> libraries;
    auto restart = [&] {
        libraries.reset();
        config_section(L"playlist").write(L"active_playlist", L"empty");
        libraries.emplace(kit::stage::started);
    };
    return bench::measure(load_list, restart).wall;
}

std::vector<std::pair<const char*, double>> seconds_for_each_operation(int size) {
    store_list(size);
    double load = seconds_to_load();
    kit::loaded_libraries libraries(kit::stage::started);
    playlist& source = load_list();
    playlist& list = *core::get_player(false)->add_playlist(L"work", true);
    std::wstring target = kit::temp_path(L"saved.vpl");

    auto add = [&] { list.add_entries(source.get_entries()); };
    auto clear = [&] { list.clear(); };
    auto refill = [&] { clear(), add(); };
    auto shuffle = [&] { list.sort(sort_key::shuffle, nullptr); };
    auto remove_every_other_row = [&] {
        for (int row = 0; row < list.count(); ++row)
            list.remove(list.entry_at(row)->entry_id.c_str());
    };
    // What the heap and the caches make of this many records without any playlist.
    std::vector<std::unique_ptr<list_info>> bare;
    auto copy_bare = [&] {
        for (const list_info* entry : source)
            bare.push_back(std::make_unique<list_info>(*entry));
    };
    auto free_bare = [&] {
        while (!bare.empty())
            bare.pop_back();
    };
    // As a list that knows each entry's row would: every record learns its new place.
    auto shuffle_bare = [&] {
        std::shuffle(bare.begin(), bare.end(), std::mt19937(std::random_device{}()));
        for (std::size_t row = 0; row < bare.size(); ++row)
            bare[row]->track = static_cast<int>(row);
    };
    auto sort_bare = [&] {
        std::ranges::stable_sort(
            bare, [](const auto& a, const auto& b) { return compare_ignoring_case(a->display, b->display) < 0; });
    };
    auto seconds = [](auto... work) { return bench::measure(work...).wall; };
    return {
        {"load", load},
        {"(copying bare records)", seconds(copy_bare, free_bare)},
        {"(freeing bare records)", seconds(free_bare, [&] { free_bare(), copy_bare(); })},
        {"(shuffling bare records)", seconds(shuffle_bare, [&] { free_bare(), copy_bare(); })},
        {"(sorting bare records)", seconds(sort_bare, shuffle_bare)},
        {"add", seconds(add, clear)},
        {"save", seconds([&] { list.save(target.c_str()); }, [&] { DeleteFileW(target.c_str()); })},
        {"search", seconds([&] { bench::keep(list.search(L"song 0.123", true, true, true, true)); })},
        // On entries just added, as the bare records are: shuffled again and again, the shorter list would stay in
        // the caches and grow as no list that a person shuffles does.
        {"shuffle", seconds(shuffle, refill)},
        {"sort", seconds([&] { list.sort(sort_key::display, nullptr); }, shuffle)},
        {"remove", seconds(remove_every_other_row, refill)},
        {"clear", seconds(clear, refill)},
    };
}

double peak_memory() {
    PROCESS_MEMORY_COUNTERS counters{};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters.PeakWorkingSetSize;
}

} // namespace

// First, while the process has not yet seen a higher peak.
BENCHMARK(loading_a_long_list) {
    std::wstring file = store_list(large_size);
    {
        kit::loaded_libraries libraries(kit::stage::started);
        double before = peak_memory();
        int count = load_list().count();
        bench::report("peak memory per entry, against 2 KiB", (peak_memory() - before) / count, 2048, 1, "B");
    }
    bench::report("load, against xmllint", seconds_to_load(), bench::measure_tool({"xmllint", "--noout", file}).wall,
                  2);
}

// The work that touches every record in a new order grows as the heap and the caches make it grow: such work is held
// to what the same work on bare records grows by.
BENCHMARK(ten_times_the_entries) {
    constexpr std::pair<std::string_view, std::string_view> bare_kinds[] = {
        {"shuffle", "(shuffling bare records)"},
        {"sort", "(sorting bare records)"},
        {"clear", "(freeing bare records)"},
    };
    auto small = seconds_for_each_operation(small_size);
    auto large = seconds_for_each_operation(large_size);
    const auto growth_of = [&](std::string_view what) {
        for (std::size_t index = 0; index < small.size(); ++index)
            if (what == small[index].first)
                return large[index].second / small[index].second;
        throw std::logic_error("no such row");
    };
    for (std::size_t index = 0; index < small.size(); ++index) {
        double limit = growth_limit;
        for (auto [what, bare] : bare_kinds)
            if (what == small[index].first)
                limit = growth_of(bare);
        bench::report(small[index].first, large[index].second, small[index].second, limit);
    }
}
