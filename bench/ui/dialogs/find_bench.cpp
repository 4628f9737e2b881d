// What the find dialog costs when every entry of a long playlist matches.
#include "bench/support/benchmark.h"
#include "common/core/text.h"
#include "tests/ui/dialogs/dialog_support.h"
#include "ui/dialogs/resource.h"

#include <commctrl.h>
#include <psapi.h>

#include <stdexcept>
#include <vector>

namespace {

constexpr int size = 100'000;
constexpr double longest_wait = 0.05;
constexpr double kept_per_hit_limit = 2;

// The working set counts the pages that are resident in memory, not the bytes allocated, so the
// figure is meaningful only as a difference over many rows.
double memory_in_use() {
    PROCESS_MEMORY_COUNTERS counters{sizeof counters};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return static_cast<double>(counters.WorkingSetSize);
}

} // namespace

BENCHMARK(finding_every_entry_of_a_long_list) {
    running_window program;
    playlist& list = program.list();
    std::vector<list_info> records;
    // The numbers repeat at different rates: entry 3005 gets artist 5, album 250 and song 3005.
    // The word "Music" stands only in the path, in the same place for every entry.
    for (int n = 0; n < size; ++n)
        records.push_back(
            {.path = format_wide(L"D:\\Music\\가수 Artist %d\\Album %d\\노래 Song %d.mp3", n % 3000, n / 12, n),
             .artist = format_wide(L"가수 Artist %d", n % 3000),
             .title = format_wide(L"노래 Song %d", n)});
    // The pointers are taken in a second pass, once the vector has its final size. Taken while it
    // grew, they would dangle as soon as push_back moved the records.
    std::vector<list_info*> pointers;
    for (list_info& record : records)
        pointers.push_back(&record);
    list.add_entries(pointers);
    const HWND dialog = open_dialog(menu_command::find, L"찾기");
    const HWND hits = GetDlgItem(dialog, IDC_HITS);

    const auto find = [&](const wchar_t* keyword) {
        set_text(dialog, IDC_KEYWORD, keyword);
        press(dialog, IDC_FIND);
    };
    const auto find_all = [&] {
        // The keyword is in lower case and the paths have "Music", so all entries are found only
        // if the search looks at paths and ignores case. The count guards the figures against a
        // search that quietly finds less.
        find(L"music");
        if (ListView_GetItemCount(hits) != size)
            throw std::runtime_error("not every entry was found");
    };
    // First, while no memory that earlier rows were given back is there to be used again.
    const double before = memory_in_use();
    find_all();
    // The yardstick is the bytes of the texts themselves, two for each wchar_t on Windows. A limit
    // of 2 lets the rows take up to twice that.
    double shown = 0;
    for (const list_info* entry : list.get_entries())
        shown += sizeof(wchar_t) * (entry->display.size() + entry->entry_id.size());
    bench::report("memory taken by the rows, against their texts", memory_in_use() - before, shown, kept_per_hit_limit,
                  "B");

    // The uncounted search for a text that matches nothing comes before each call, so every
    // measured search has to fill the list of hits anew.
    const double ours = bench::measure(find_all, [&] { find(L"nothing like it"); }).wall;
    bench::report("finding all of 100,000 entries, against 50 ms", ours, longest_wait, 1);
    // The plain search gives the cost of matching alone, and the ratio to it shows what the dialog
    // adds. Its result is passed to keep, as nothing else uses it.
    bench::report("finding all of 100,000 entries, against the playlist's own search", ours,
                  bench::measure([&] { bench::keep(list.search(L"music", true, true, true, true)); }).wall, 3);
}
