#include "tests/kit/crash_report.h"
#include "tests/kit/files.h"
#include "tests/kit/process.h"
#include "tests/kit/tools.h"
#include "tests/kit/wait.h"
#include "tests/kit/window_watch.h"

#include <gmock/gmock.h>

#include <functional>
#include <thread>

using testing::HasSubstr;

namespace {

[[gnu::noinline]] void write_to(volatile int* address) {
    *address = 1;
}

[[gnu::noinline]] void wait_without_end() {
    Sleep(INFINITE);
}

[[gnu::noinline]] void hold_the_window() {
    Sleep(1500);
}

// Runs one of the faulty scripts below through the launcher, on this desk, which this test otherwise leaves idle.
kit::tool_result launch(const std::string& test, int seconds = 60) {
    kit::python("import json, os; json.dump(dict(os.environ), open(sys.argv[1], 'w'))",
                {kit::temp_path(L"desks\\0\\environment.json")});
    return kit::run({"env", "VUMO_DESKS=" + kit::linux_path(kit::temp_path(L"desks")),
                     "VUMO_TIMEOUT=" + std::to_string(seconds), LAUNCHER, PROGRAM,
                     "--gtest_filter=child_script." + test});
}

} // namespace

CHILD_SCRIPT(crashes_on_a_thread) {
    std::jthread(write_to, reinterpret_cast<int*>(16));
}

CHILD_SCRIPT(stops_making_progress) {
    static const std::atomic<int> progress;
    kit::report_hang(progress, 100);
    wait_without_end();
}

CHILD_SCRIPT(exits_half_way) {
    ExitProcess(0);
}

CHILD_SCRIPT(hangs) {
    kit::temp_file(L"hanging", "");
    Sleep(INFINITE);
}

constexpr UINT hold_message = WM_APP;
constexpr const wchar_t* held_class = L"kit held window";

LRESULT CALLBACK held_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == hold_message)
        hold_the_window();
    return DefWindowProcW(window, message, wparam, lparam);
}

HWND make_held_window() {
    const WNDCLASSW form{
        .lpfnWndProc = held_window_proc, .hInstance = GetModuleHandleW(nullptr), .lpszClassName = held_class};
    RegisterClassW(&form);
    return CreateWindowW(held_class, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, form.hInstance, nullptr);
}

CHILD_SCRIPT(holds_its_window) {
    const HWND window = make_held_window();
    kit::pump_for(300);
    hold_the_window();
    kit::pump_for(300);
    DestroyWindow(window);
}

CHILD_SCRIPT(watches_a_window_that_stops_taking_messages) {
    kit::process held = kit::start_child(L"holds_its_window");
    held.watch_window(held_class);
    held.wait();
}

// In the test's own process, only what a window does while the kit dispatches counts.
void watch_own_window(const std::function<void(HWND)>& hold) {
    const HWND window = make_held_window();
    const kit::window_watch watch(GetCurrentProcess(), held_class);
    kit::pump_for(300);
    hold(window);
    kit::pump_for(2000);
    DestroyWindow(window);
}

CHILD_SCRIPT(holds_its_own_window_in_a_dispatch) {
    watch_own_window([](HWND window) { PostMessageW(window, hold_message, 0, 0); });
}

CHILD_SCRIPT(holds_its_own_windows_thread_for_itself) {
    watch_own_window([](HWND) { hold_the_window(); });
}

CHILD_SCRIPT(compares_wide_texts) {
    EXPECT_EQ(std::wstring(L"한A글 🎵\\xD55C"), L"");
}

TEST(kit_launcher, each_kind_of_fault_fails_the_test_and_says_why) {
    const struct {
        const char* test;
        const char* report;
        int seconds = 60;
    } faults[] = {
        {"crashes_on_a_thread", "write_to"},
        {"stops_making_progress", "wait_without_end"},
        {"exits_half_way", "ended half-way"},
        {"hangs", "timed out after 2 s", 2},
        {"watches_a_window_that_stops_taking_messages", "hold_the_window"},
        {"holds_its_own_window_in_a_dispatch", "hold_the_window"},
        {"compares_wide_texts", R"(Which is: L"한A글 🎵\\xD55C")"},
    };
    for (const auto& fault : faults) {
        auto result = launch(fault.test, fault.seconds);
        EXPECT_EQ(result.exit_code, 1) << fault.test;
        EXPECT_THAT(result.output + result.errors, HasSubstr(fault.report));
    }
}

TEST(kit_launcher, the_tests_own_work_on_the_windows_thread_fails_nothing) {
    EXPECT_EQ(launch("holds_its_own_windows_thread_for_itself").exit_code, 0);
}

TEST(kit_launcher, a_child_test_shares_the_folders_and_can_be_killed) {
    auto child = kit::start_child(L"hangs");
    ASSERT_TRUE(kit::wait_until([] { return kit::exists(kit::temp_path(L"hanging")); }));
    EXPECT_FALSE(child.exit_code());

    child.kill();

    EXPECT_TRUE(child.exit_code());
}
