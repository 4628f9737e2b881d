// How the work of the library store grows from 10,000 to 100,000 tracks, and what loading the larger one costs.
#include "bench/support/benchmark.h"
#include "common/core/core.h"
#include "common/core/paths.h"
#include "contracts/file_type_record.h"
#include "contracts/stream.h"
#include "contracts/tag.h"
#include "library/library_store.h"
#include "library/search_order.h"
#include "tests/kit/files.h"
#include "tests/kit/libraries.h"
#include "tests/kit/tools.h"
#include "tests/kit/toy_tag.h"

#include <psapi.h>

#include <memory>

namespace {

constexpr int small_size = 10'000;
constexpr int large_size = 100'000;
// The same number at both sizes, so that row grows with the cost of one rename and not with their
// count. It must not exceed small_size, or the spread below would pick some entries twice.
constexpr int renames = 10'000;
// Ten times the tracks take 10 times as long if the work is linear and 12.5 times if it is n log n
// (10 × 5 / 4), so 13 leaves room for a sort, while quadratic work would come to 100.
constexpr double growth_limit = 13;

// A library file as a long run of the player would leave it.
std::wstring store_library(int size) {
    std::wstring file = kit::temp_path(L"library\\library.xml");
    kit::python(bench::made_up_tracks + R"(
with open(sys.argv[1], 'w', encoding='utf-8') as out:
    out.write('<?xml version="1.0" encoding="UTF-8"?>\n<library>\n  <folder>\n    <path>D:\\Music</path>\n  </folder>\n  <file>\n')
    for n, artist, album, title in tracks(int(sys.argv[2])):
        out.write(f'    <path artist="{artist}" album="{album}" title="{title}" track="{n % 12 + 1}" genre="Rock"'
                  f' year="1999" samplerate="44100" channel="2" bitrate="320" length="215.360000"'
                  f' replaygain_track_gain="-6.500000" replaygain_track_peak="0.980000"'
                  f' replaygain_album_gain="-7.100000" replaygain_album_peak="1.000000"'
                  f' subtrack="0">D:\\Music\\{artist}\\{album}\\{title}.mp3</path>\n')
    out.write('  </file>\n</library>\n'))",
                {file, size});
    return file;
}

// A file of the kind "*.toy" is a track whose title is its name, which is not read, so that a scan costs the store and
// little else.
class named_toy_tag : public kit::toy_tag {
    // Succeeds without reading a byte, which is why store_folders can leave its files empty.
    bool open(stream* source, const list_info*) override {
        fields_[L"TITLE"] = file_name_of(source->path);
        format_.duration = 90;
        return true;
    }
};

factory_component_registrar<named_toy_tag> toy_tags;
// The pattern has to match the extension that store_folders gives its files.
file_type_registrar toy_type(file_type::audio, L"Toy", L"*.toy");

// Folders of albums of twelve toy tracks. Returns the top folder.
std::wstring store_folders(int size) {
    // The size is part of the name, so that a scan of the small folder does not meet the files of
    // the large one.
    std::wstring top = kit::temp_folder(L"Music" + std::to_wstring(size));
    // File 125, for example, lands in "가수 1" (125 // 120) and "Album 10" (125 // 12) as "06 노래
    // 125.toy".
    kit::python(R"(
import os
for n in range(int(sys.argv[2])):
    folder = os.path.join(sys.argv[1], f'가수 {n // 120}', f'Album {n // 12}')
    os.makedirs(folder, exist_ok=True)
    open(os.path.join(folder, f'{n % 12 + 1:02} 노래 {n}.toy'), 'w').close())",
                {top, size});
    return top;
}

// Gives the store somebody to notify, so that the operations timed after add_listener include the
// calls to a listener.
class quiet_listener : public library_listener {
    void on_entry_updated(const list_info& entry) override { bench::keep(entry); }
    void on_entry_renamed(const list_info&, const list_info& renamed) override { bench::keep(renamed); }
    void on_entry_copied(const list_info&, const list_info&) override {}
    void on_entry_removed(const list_info&) override {}
    void on_cleared() override {}
};

bench::operation_seconds seconds_for_each_operation(int size) {
    std::wstring file = store_library(size);
    auto store = std::make_unique<library_store>();
    // Run as the preparation of each load, so that a load always fills an empty store.
    auto fresh_store = [&] { store = std::make_unique<library_store>(); };
    double load = bench::measure([&] { store->load(file); }, fresh_store).wall;

    quiet_listener listener;
    store->load(file);
    store->add_listener(&listener);
    std::vector<list_info> entries;
    store->get_entries(entries);
    // Spread over the whole library, so that no lookup finds its entry near the start.
    std::vector<std::wstring> old_paths, new_paths;
    // At 100,000 tracks n = 3 picks entry 30, at 10,000 it picks entry 3. The last index is 99,990
    // or 9,999, so the store must have returned all of its tracks.
    for (int n = 0; n < renames; ++n) {
        old_paths.push_back(entries[static_cast<std::size_t>(n) * size / renames].path);
        // The stored paths end in ".mp3", so no new path can collide with one that is already
        // there.
        new_paths.push_back(old_paths.back() + L".renamed");
    }
    // Used in both directions: the timed run goes from old to new, and its preparation goes back,
    // so that each run finds the old paths again.
    auto rename_all = [&](const std::vector<std::wstring>& from, const std::vector<std::wstring>& to) {
        for (int n = 0; n < renames; ++n)
            store->rename_entry(from[n].c_str(), to[n].c_str());
    };

    // These point into entries, which must therefore neither grow nor go away before the sort has
    // been timed. The copying row fills a vector of its own for that reason.
    std::vector<list_info*> results;
    for (list_info& entry : entries)
        results.push_back(&entry);
    search_sort_format = L"%artist% %album% %title%";

    std::wstring folder = store_folders(size);
    // A store with a file of its own, apart from the one measured above. The rebuild is timed
    // once, because a repeat would start from a store that is already full.
    library_store scanned;
    scanned.load(kit::temp_path(L"scanned.xml"));
    double rebuild = bench::measure_once([&] { scanned.rebuild({folder}); }).wall;

    auto seconds = [](auto... work) { return bench::measure(work...).wall; };
    // A braced list is evaluated from top to bottom, and the rows from "save" to "copying the
    // entries" work on the same store, so a row that left it changed would change what the next
    // ones measure.
    return {
        {"rebuilding from the folder", rebuild},
        {"load", load},
        {"save", seconds([&] { store->set_modified(), store->save(); })},
        {"refresh", seconds([&] { store->refresh_all(); })},
        {"10,000 renames",
         seconds([&] { rename_all(old_paths, new_paths); }, [&] { rename_all(new_paths, old_paths); })},
        {"copying the entries", seconds([&] {
             std::vector<list_info> copies;
             store->get_entries(copies);
             bench::keep(copies);
         })},
        {"sorted search", seconds([&] { sort_search_results(results.data(), results.data() + results.size()); },
                                  [&] { std::reverse(results.begin(), results.end()); })},
    };
}

// The peak of a process never falls. The difference of two readings shows only how far the work
// went beyond the earlier peak, and is 0 if it stayed below.
double peak_memory() {
    PROCESS_MEMORY_COUNTERS counters{};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return static_cast<double>(counters.PeakWorkingSetSize);
}

} // namespace

// First, while the process has not yet seen a higher peak.
BENCHMARK(loading_a_large_library) {
    kit::loaded_libraries libraries;
    std::wstring file = store_library(large_size);
    {
        library_store store;
        // Read after the store is constructed, so that only the load counts. At 2 KiB each,
        // 100,000 tracks may add 204,800,000 bytes, about 195 MiB.
        double before = peak_memory();
        store.load(file);
        bench::report("peak memory per track, against 2 KiB", (peak_memory() - before) / large_size, 2048, 1, "B");
    }
    // Each run loads into a new temporary store. With --noout xmllint parses the same file and
    // prints no document, which makes it a measure of the bare XML work.
    bench::report("load, against xmllint", bench::measure([&] { library_store().load(file); }).wall,
                  bench::measure_tool({"xmllint", "--noout", file}).wall, 2);
}

BENCHMARK(ten_times_the_tracks) {
    kit::loaded_libraries libraries;
    bench::report_growth(seconds_for_each_operation, small_size, large_size, growth_limit);
}
