// What a playlist of 100,000 entries costs in the playlist window.
#include "bench/playlist/long_list.h"
#include "bench/support/benchmark.h"
#include "common/core/config_section.h"
#include "tests/kit/process.h"
#include "tests/ui/lists/support.h"
#include "ui/playlist/resource.h"

#include <commctrl.h>

#include <cmath>
#include <stdexcept>

namespace {

// The sizes differ by a factor of ten. Work that grows in step with the list gives a ratio near
// 10, which the limit of 13 allows with some room, while quadratic work would come near 100.
constexpr int small_size = 10'000;
constexpr int large_size = 100'000;
constexpr double growth_limit = 13;

// The window is closed only once rows are showing, so the measured time includes loading the list.
// Waiting for the process adds the time it takes to exit.
void start_and_exit() {
    const kit::process program = kit::start_player();
    const HWND list = GetDlgItem(kit::wait_for_window(L"재생 목록"), IDC_ROWS);
    if (kit::wait_until([&] { return ListView_GetItemCount(list) > 0; }))
        PostMessageW(kit::wait_for_window(L"VuMoMainWindow"), WM_CLOSE, 0, 0);
    program.wait();
}

void fill(int size) {
    main_list.list().clear();
    main_list.add(std::wstring(size, L'x'));
    main_list.view().get_count();
}

// Real input would take longer than what is measured.
void send_mouse(UINT message, int row, WPARAM keys = 0) {
    // The cursor itself is moved too, in screen coordinates, so that code asking for the cursor
    // position finds the same place as the message gives in client coordinates. SendMessageW
    // returns only after the window has handled the message, so the work falls within the measured
    // time.
    POINT point = main_list.point_on(row);
    SetCursorPos(point.x, point.y);
    ScreenToClient(main_list.control(), &point);
    SendMessageW(main_list.control(), message, keys, MAKELPARAM(point.x, point.y));
}

// The middle row is selected first and a click with Shift on row 0 extends the selection up to it.
// With 10,000 rows that is rows 0 to 5,000.
void select_first_half() {
    main_list.select({main_list.list().count() / 2});
    send_mouse(WM_LBUTTONDOWN, 0, MK_SHIFT);
    send_mouse(WM_LBUTTONUP, 0, MK_SHIFT);
}

// Needs row 0 to be part of the selection. The first entry is remembered by its address, and
// finding that address at row 1 shows that the block has moved by one. The button stays down until
// then, so that the move comes from dragging and not from the release.
void drag_one_row_down() {
    const list_info* first = main_list.list().entry_at(0);
    send_mouse(WM_LBUTTONDOWN, 0);
    send_mouse(WM_MOUSEMOVE, 1);
    if (!kit::wait_until([&] { return main_list.list().entry_at(1) == first; }))
        throw std::runtime_error("the rows did not move");
    send_mouse(WM_LBUTTONUP, 1);
}

void report_growth(const char* what, const std::function<void()>& work, const std::function<void()>& prepare) {
    // Filling the list takes longer than the work, so that is not repeated as `measure` would.
    const auto cost_for = [&](int size) {
        // Starting at infinity lets the first round set the figure. Filling comes before
        // preparing, because it replaces the rows that the preparation selects, and both stay
        // outside the clock.
        double least = HUGE_VAL;
        for (int round = 0; round < 3; ++round) {
            fill(size);
            prepare();
            least = std::min(least, bench::measure_once(work).wall);
        }
        return least;
    };
    bench::report(std::string(what) + ", 100,000 against 10,000", cost_for(large_size), cost_for(small_size),
                  growth_limit);
}

} // namespace

BENCHMARK(starting_with_a_long_list) {
    // The baseline is a start and exit with a single entry. Subtracting it leaves what the other
    // 99,999 entries add, which is then set against xmllint parsing the same stored file.
    config_section(L"playlist").write(L"active_playlist", L"long");
    store_list(1);
    const double with_one = bench::measure(start_and_exit).wall;
    const std::wstring file = store_list(large_size);
    const double with_many = bench::measure(start_and_exit).wall;
    bench::report("start and exit, extra time against xmllint", with_many - with_one,
                  bench::measure_tool({"xmllint", "--noout", file}).wall, 3);
    // Leaves a short list behind, so that later starts do not load the long one.
    store_list(1);
}

BENCHMARK(working_on_a_long_list) {
    running_program program;
    const auto scrolling = [](int size) {
        fill(size);
        return bench::measure([&] {
                   // Jumps to the top, the middle and the last 20 rows: 0, 50,000 and 99,980 for
                   // the large list, 0, 50 and 80 for the small one. RDW_UPDATENOW paints before
                   // the call returns; otherwise the painting would wait for a later message and
                   // escape the clock. The cost should hardly depend on the length, hence the
                   // limit of 1.5.
                   for (int top : {0, size / 2, size - 20}) {
                       main_list.view().set_top_index(top);
                       RedrawWindow(main_list.control(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
                   }
               })
            .wall;
    };
    bench::report("scrolling and painting, 100,000 against 100", scrolling(large_size), scrolling(100), 1.5);

    report_growth(
        "select all and delete",
        [] {
            main_list.run(command::select_all);
            main_list.run(command::delete_rows);
        },
        [] {});
    // Cropping and moving both act on a selection, so select_first_half prepares each round anew
    // after the list is refilled.
    report_growth(
        "crop to half the rows", [] { main_list.run(command::crop); }, select_first_half);
    report_growth("moving half the rows", drag_one_row_down, select_first_half);
    main_list.list().clear();
}
