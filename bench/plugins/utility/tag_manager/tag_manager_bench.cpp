// How a tag manager run grows from 1,000 to 10,000 files, and how long its window keeps the user waiting meanwhile.
#include "bench/support/benchmark.h"
#include "common/core/core.h"
#include "common/core/text.h"
#include "contracts/menu_group.h"
#include "contracts/module.h"
#include "contracts/play_manager.h"
#include "contracts/playlist.h"
#include "tests/kit/desktop.h"
#include "tests/kit/files.h"
#include "tests/kit/fixtures.h"
#include "tests/kit/libraries.h"
#include "tests/kit/wait.h"
#include "tests/plugins/utility/tag_manager/tag_manager_watch.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

constexpr int small_size = 1'000, large_size = 10'000;
constexpr double growth_limit = 13;
constexpr int artist_box = 1020, run_button = 1006, mode_fields = 1026;
using tag_manager_watch::runs_done;

struct run_figures {
    double seconds;
    double longest_answer; // the longest a message to the window waited, in seconds
};

run_figures run_on(int size) {
    const std::string audio = kit::read_file(kit::fixtures::mp3(kit::tone(440, 0.05)));
    std::vector<list_info> records;
    for (int index = 0; index < size; ++index) {
        // Wine looks a name up by reading its whole folder, so folders stay small, as albums are.
        const std::wstring file = kit::temp_path(format_wide(L"%d\\%03d\\%05d.mp3", size, index / 100, index));
        kit::write_file(file, audio);
        records.push_back({.path = file, .title = L"곡"});
    }
    playlist& list = *core::get_player(true)->get_active_playlist();
    list.clear();
    std::vector<list_info*> added;
    for (list_info& record : records)
        added.push_back(&record);
    list.add_entries(added);

    std::vector<list_info*> selection;
    for (int index = 0; index < list.count(); ++index)
        selection.push_back(list.entry_at(index));
    tag_manager_watch::menu().execute(0, selection);
    HWND window = kit::wait_for_window(L"태그 관리");
    kit::activate(window);
    SendMessageW(GetDlgItem(window, mode_fields), BM_SETCHECK, BST_CHECKED, 0);
    SetWindowTextW(GetDlgItem(window, artist_box), L"Skylark");

    std::atomic<bool> running = true;
    std::atomic<double> longest = 0;
    std::thread prober([&] {
        while (running) {
            const auto sent = std::chrono::steady_clock::now();
            DWORD_PTR result = 0;
            SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result);
            const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
            longest = std::max<double>(longest, waited);
            Sleep(20);
        }
    });
    const int before = runs_done;
    const auto start = std::chrono::steady_clock::now();
    double seconds = 0;
    // The run ends with its closing words, which count as its end.
    kit::meanwhile(
        [&] {
            kit::click(kit::centre_of(GetDlgItem(window, run_button)));
            if (!kit::wait_until([&] { return runs_done > before; }, 600'000))
                throw std::runtime_error("the run did not finish");
        },
        [&] {
            if (!kit::wait_until([&] { return runs_done > before; }, 600'000))
                return;
            const HWND box = kit::wait_for_window(L"VuMo Player");
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        });
    running = false;
    prober.join();
    PostMessageW(window, WM_CLOSE, 0, 0);
    (void)kit::wait_until([&] { return !IsWindow(window); });
    return {seconds, longest};
}

BENCHMARK(tag_edit_run_grows_linearly) {
    kit::loaded_libraries libraries(kit::stage::started);
    const run_figures small = run_on(small_size);
    const run_figures large = run_on(large_size);
    bench::report("writing the artist of 10,000 files against 1,000, wall", large.seconds, small.seconds, growth_limit);
    std::printf("the window answered within %.3f s during the larger run\n", large.longest_answer);
}

} // namespace
