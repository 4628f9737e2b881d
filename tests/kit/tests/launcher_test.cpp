#include "common/core/handles.h"
#include "common/core/text.h"
#include "tests/kit/crash_report.h"
#include "tests/kit/desktop.h"
#include "tests/kit/files.h"
#include "tests/kit/imports.h"
#include "tests/kit/process.h"
#include "tests/kit/still_disk.h"
#include "tests/kit/tools.h"
#include "tests/kit/wait.h"
#include "tests/kit/window_watch.h"

#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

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

// Long enough to be blamed beside a display that stands still, or is starved, for 0.8 s, though it wakes most of a
// second late.
[[gnu::noinline]] void sleep_past_the_stopped_display() {
    Sleep(3000);
}

double processor_seconds_of_this_thread() {
    FILETIME created, ended, kernel, user;
    GetThreadTimes(GetCurrentThread(), &created, &ended, &kernel, &user);
    const auto seconds = [](FILETIME time) {
        return double(ULONGLONG(time.dwHighDateTime) << 32 | time.dwLowDateTime) / 1e7;
    };
    return seconds(kernel) + seconds(user);
}

// Computes until this thread has used that much processor time, however long the machine takes to give it.
[[gnu::noinline]] void work_for(double seconds) {
    const double end = processor_seconds_of_this_thread() + seconds;
    volatile unsigned sum = 0;
    while (processor_seconds_of_this_thread() < end)
        for (unsigned count = 0; count < 1'000'000; ++count)
            sum = sum + count;
}

[[gnu::noinline]] void work_past_the_limit() {
    work_for(0.7);
    asm volatile("" ::: "memory");
}

[[gnu::noinline]] void work_within_the_limit() {
    work_for(0.25);
    asm volatile("" ::: "memory");
}

// Every thread of this process shares the first processor that it may use with three that never wait, so that each
// gets a fifth of it or less once the watcher's witness joins them. The test may have been given only some of the
// machine's processors, and a mask outside them would leave this process where it was.
class crowded_processor {
public:
    crowded_processor() {
        DWORD_PTR allowed = 0, system = 0;
        GetProcessAffinityMask(GetCurrentProcess(), &allowed, &system);
        SetProcessAffinityMask(GetCurrentProcess(), allowed & (~allowed + 1));
        for (int count = 0; count < 3; ++count)
            spinners_.emplace_back([this] {
                while (!done_.load(std::memory_order_relaxed)) {
                }
            });
    }
    ~crowded_processor() { done_ = true; }

private:
    std::atomic<bool> done_ = false;
    std::vector<std::jthread> spinners_;
};

// Runs one of the faulty scripts below through the launcher, on this desk, which this test otherwise leaves idle.
// The desk's locale is passed on as the test has it: the kit runs Linux tools in a locale of their own, in which Wine
// would give the program another code page, and a checkout path in Hangul would not fit it.
// Two desks may be made, so that two launches run side by side; each adds its own variables to the desk's.
kit::command launcher(const std::string& test, int seconds = 60, int desk = 0, const std::wstring& variables = L"") {
    std::wstring locale(64, L'\0');
    locale.resize(GetEnvironmentVariableW(L"LC_ALL", locale.data(), DWORD(locale.size())));
    kit::python("import json, os\n"
                "variables = dict(line.split('=', 1) for line in sys.argv[3].splitlines())\n"
                "json.dump(dict(os.environ, LC_ALL=sys.argv[2], **variables), open(sys.argv[1], 'w'))",
                {kit::temp_path(L"desks\\" + std::to_wstring(desk) + L"\\environment.json"), locale, variables});
    return {"env",
            "VUMO_DESKS=" + kit::linux_path(kit::temp_path(L"desks")),
            "VUMO_TIMEOUT=" + std::to_string(seconds),
            LAUNCHER,
            PROGRAM,
            "--gtest_filter=child_script." + test};
}

kit::tool_result launch(const std::string& test, int seconds = 60) {
    return kit::run(launcher(test, seconds));
}

std::wstring variable(const wchar_t* name) {
    std::wstring value(1024, L'\0');
    value.resize(GetEnvironmentVariableW(name, value.data(), DWORD(value.size())));
    return value;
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

// The watcher's probes that the held window has taken, on its thread.
int probes_taken = 0;

LRESULT CALLBACK held_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NULL)
        ++probes_taken;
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

// Takes messages until the watcher of another process has probed the window twice more: by then it has found the
// window, and judged whatever the window did before. It sends its probes one at a time and drops those that time out,
// so the first that the window takes after a stall ends the stall, and the next comes once the stall has been judged;
// a window that ended sooner would leave its stall to be judged as it went.
void take_two_probes() {
    const int taken = probes_taken;
    EXPECT_TRUE(kit::wait_until([&] { return probes_taken >= taken + 2; })) << "the watcher does not probe the window";
}

CHILD_SCRIPT(holds_its_window) {
    const HWND window = make_held_window();
    take_two_probes();
    hold_the_window();
    take_two_probes();
    DestroyWindow(window);
}

template <void work()>
void work_on_a_crowded_processor() {
    const HWND window = make_held_window();
    take_two_probes();
    {
        const crowded_processor crowded;
        work();
    }
    take_two_probes();
    DestroyWindow(window);
}

CHILD_SCRIPT(works_past_the_limit_on_a_crowded_processor) {
    work_on_a_crowded_processor<work_past_the_limit>();
}

CHILD_SCRIPT(works_within_the_limit_on_a_crowded_processor) {
    work_on_a_crowded_processor<work_within_the_limit>();
}

void watch_child(const wchar_t* script) {
    kit::process held = kit::start_child(script);
    held.watch_window(held_class);
    held.wait();
}

// Finds the Xvfb that serves this desk's display, as `server`.
constexpr const char* find_the_display = R"(
import os, signal, subprocess, sys, time
number = os.environ["DISPLAY"].split(":")[1].split(".")[0]
sockets = {line.split()[6] for line in open("/proc/net/unix").read().splitlines()[1:]
           if line.split()[-1].endswith("/.X11-unix/X" + number)}
def serves_the_display(pid):
    try:
        return open(f"/proc/{pid}/comm").read().strip() == "Xvfb" and any(
            os.readlink(f"/proc/{pid}/fd/{fd}")[len("socket:["):-1] in sockets for fd in os.listdir(f"/proc/{pid}/fd"))
    except OSError:
        return False
server = next(int(pid) for pid in os.listdir("/proc") if pid.isdigit() and serves_the_display(pid))
)";

// Stops this desk's display for that long, as a loaded machine may keep it from a processor, and makes the file once
// it stands still. It is woken by a process of its own, which outlives this script should the test end it.
const std::string stop_the_display = std::string(find_the_display) + R"(
subprocess.Popen(["sh", "-c", f"sleep {sys.argv[2]}; kill -CONT {server}"], start_new_session=True)
os.kill(server, signal.SIGSTOP)
open(sys.argv[1], "w").close()
)";

// Keeps this desk's display from a processor four times for 0.2 s, 0.02 s apart, as a loaded machine does: it may run
// only on one processor, where this script spins meanwhile ahead of every ordinary thread. It makes the first file
// once the display is first held and the second once it is free again; it frees the display also when it is ended.
const std::string starve_the_display = std::string(find_the_display) + R"(
threads = [int(thread) for thread in os.listdir(f"/proc/{server}/task")]
processors = os.sched_getaffinity(server)
processor = min(processors & os.sched_getaffinity(0))
def hold(held):
    for thread in threads:
        os.sched_setaffinity(thread, {processor} if held else processors)
signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
os.sched_setaffinity(0, {processor})
os.sched_setscheduler(0, os.SCHED_FIFO, os.sched_param(1))
try:
    for time_held in range(4):
        hold(True)
        if time_held == 0:
            open(sys.argv[1], "w").close()
        end = time.monotonic() + 0.2
        while time.monotonic() < end:
            pass
        hold(False)
        time.sleep(0.02)
finally:
    hold(False)
open(sys.argv[2], "w").close()
)";

// Waits on the display while it stands still, or sleeps meanwhile.
template <void wait()>
void wait_while_the_display_stands_still() {
    const HWND window = make_held_window();
    take_two_probes();
    const std::wstring stopped = kit::temp_path(L"display stopped");
    const kit::background_tool stopping({"python3", "-c", stop_the_display, stopped, 0.8});
    EXPECT_TRUE(kit::wait_until([&] { return kit::exists(stopped); }));
    wait();
    take_two_probes();
    DestroyWindow(window);
}

void draw_from_the_display() {
    const window_dc screen;
    GetPixel(screen.get(), 0, 0);
}

CHILD_SCRIPT(draws_while_the_display_stands_still) {
    wait_while_the_display_stands_still<draw_from_the_display>();
}

CHILD_SCRIPT(sleeps_while_the_display_stands_still) {
    wait_while_the_display_stands_still<sleep_past_the_stopped_display>();
}

// Draws again and again, or sleeps, while the display is kept from a processor time after time.
template <void wait(const std::wstring& display_free)>
void wait_while_the_display_is_starved() {
    const HWND window = make_held_window();
    take_two_probes();
    const std::wstring held = kit::temp_path(L"display held"), free = kit::temp_path(L"display free");
    const kit::background_tool starving({"python3", "-c", starve_the_display, held, free});
    ASSERT_TRUE(kit::wait_until([&] { return kit::exists(held) || starving.exit_code(); }) && kit::exists(held))
        << starving.errors();
    wait(free);
    take_two_probes();
    DestroyWindow(window);
}

void draw_until(const std::wstring& display_free) {
    while (!kit::exists(display_free))
        draw_from_the_display();
}

void sleep_past(const std::wstring&) {
    sleep_past_the_stopped_display();
}

CHILD_SCRIPT(draws_while_the_display_is_starved) {
    wait_while_the_display_is_starved<draw_until>();
}

CHILD_SCRIPT(sleeps_while_the_display_is_starved) {
    wait_while_the_display_is_starved<sleep_past>();
}

// Writes and flushes large files in a folder of the test's, four at a time, until it is ended, as other programs'
// builds keep a machine's disk busy. It makes the file once the writing has started.
constexpr const char* load_the_disk = R"(
import os, sys, threading
def load(number):
    block = bytes(1 << 20)
    path = os.path.join(sys.argv[2], f"load {number}")
    while True:
        with open(path, "wb") as file:
            for _ in range(256):
                file.write(block)
            file.flush()
            os.fsync(file.fileno())
for number in range(4):
    threading.Thread(target=load, args=(number,), daemon=True).start()
open(sys.argv[1], "w").close()
threading.Event().wait()
)";

// As long as a window may be held on a quiet machine: a thread that sleeps waits on no disk, however slow its flushes.
[[gnu::noinline]] void sleep_beside_the_busy_disk() {
    Sleep(1500);
}

CHILD_SCRIPT(sleeps_beside_a_busy_disk) {
    const HWND window = make_held_window();
    take_two_probes();
    const std::wstring started = kit::temp_path(L"disk busy");
    const kit::background_tool loading({"python3", "-c", load_the_disk, started, kit::temp_folder(L"disk load")});
    ASSERT_TRUE(kit::wait_until([&] { return kit::exists(started) || loading.exit_code(); }) && kit::exists(started))
        << loading.errors();
    sleep_beside_the_busy_disk();
    take_two_probes();
    DestroyWindow(window);
}

// Saves a small block of a file over in place, as a save flushes it, while the disk stands still: the write waits
// in the kernel until the disk goes on.
[[gnu::noinline]] void save_to_the_still_disk(HANDLE file) {
    const std::string block(4096, 's');
    DWORD written = 0;
    OVERLAPPED start{};
    EXPECT_TRUE(WriteFile(file, block.data(), DWORD(block.size()), &written, &start));
    FlushFileBuffers(file);
}

// A disk that other programs keep busy may hold a small save for seconds, and may not: one that stands still for
// longer than a window may take holds it every time.
CHILD_SCRIPT(saves_a_small_file_while_the_disk_stands_still) {
    kit::still_disk disk;
    const unique_handle file(CreateFileW((disk.folder() + L"\\small save").c_str(), GENERIC_WRITE, 0, nullptr,
                                         CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    const HWND window = make_held_window();
    take_two_probes();
    disk.stand_still_for(1500);
    save_to_the_still_disk(file.get());
    take_two_probes();
    DestroyWindow(window);
}

CHILD_SCRIPT(watches_a_window_that_saves_a_small_file_while_the_disk_stands_still) {
    watch_child(L"saves_a_small_file_while_the_disk_stands_still");
}

CHILD_SCRIPT(watches_a_window_that_sleeps_beside_a_busy_disk) {
    watch_child(L"sleeps_beside_a_busy_disk");
}

CHILD_SCRIPT(watches_a_window_that_sleeps_while_the_display_stands_still) {
    watch_child(L"sleeps_while_the_display_stands_still");
}

CHILD_SCRIPT(watches_a_window_that_waits_on_a_display_kept_still) {
    watch_child(L"draws_while_the_display_stands_still");
}

CHILD_SCRIPT(watches_a_window_that_draws_on_a_starved_display) {
    watch_child(L"draws_while_the_display_is_starved");
}

CHILD_SCRIPT(watches_a_window_that_sleeps_while_the_display_is_starved) {
    watch_child(L"sleeps_while_the_display_is_starved");
}

CHILD_SCRIPT(watches_a_window_that_stops_taking_messages) {
    watch_child(L"holds_its_window");
}

CHILD_SCRIPT(watches_a_window_that_works_too_long_on_a_crowded_processor) {
    watch_child(L"works_past_the_limit_on_a_crowded_processor");
}

CHILD_SCRIPT(watches_a_window_kept_from_its_processor) {
    watch_child(L"works_within_the_limit_on_a_crowded_processor");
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

// Destroys its window at the end of a hold in a dispatch, and ends the watch before it takes another message.
CHILD_SCRIPT(holds_its_own_window_until_it_goes) {
    const HWND window = make_held_window();
    const kit::window_watch watch(GetCurrentProcess(), held_class);
    kit::pump_for(300);
    const kit::window_watch::dispatching dispatching;
    hold_the_window();
    DestroyWindow(window);
}

CHILD_SCRIPT(holds_its_own_windows_thread_for_itself) {
    watch_own_window([](HWND) { hold_the_window(); });
}

// Leaves a file that names it among its own, says that it has started, and fails once it is told to end.
CHILD_SCRIPT(fails_when_told) {
    const std::wstring name = variable(L"KEPT_NAME"), signals = variable(L"KEPT_SIGNALS");
    kit::temp_file(L"name", to_utf8(name));
    kit::write_file(signals + L"\\started " + name, "");
    EXPECT_TRUE(kit::wait_until([&] { return kit::exists(signals + L"\\end " + name); }, 120'000));
    ADD_FAILURE() << "as meant";
}

[[gnu::noinline]] void hold_the_program(std::atomic<bool>& held) {
    held = true;
    Sleep(INFINITE);
}

// The user's side waits in vain while the program's side is held, and gives up.
CHILD_SCRIPT(gives_up_on_a_held_program) {
    std::atomic<bool> held = false;
    kit::meanwhile([&] { hold_the_program(held); },
                   [&] {
                       while (!held)
                           Sleep(5);
                       throw std::runtime_error("the user gave up");
                   });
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
        {"watches_a_window_that_works_too_long_on_a_crowded_processor", "work_past_the_limit"},
        {"holds_its_own_window_in_a_dispatch", "hold_the_window"},
        {"watches_a_window_that_sleeps_while_the_display_stands_still", "sleep_past_the_stopped_display"},
        {"watches_a_window_that_sleeps_while_the_display_is_starved", "sleep_past_the_stopped_display"},
        {"watches_a_window_that_sleeps_beside_a_busy_disk", "sleep_beside_the_busy_disk"},
        {"gives_up_on_a_held_program", "hold_the_program"},
        {"compares_wide_texts", R"(Which is: L"한A글 🎵\\xD55C")"},
    };
    for (const auto& fault : faults) {
        auto result = launch(fault.test, fault.seconds);
        EXPECT_EQ(result.exit_code, 1) << fault.test << "\n" << result.output;
        EXPECT_THAT(result.output + result.errors, HasSubstr(fault.report));
    }
}

// Its own work and waits count whatever the load; the time in which the machine gave it no processor does not.
TEST(kit_launcher, a_window_kept_from_its_processor_is_not_blamed_for_the_stall) {
    const auto result = launch("watches_a_window_kept_from_its_processor");
    EXPECT_EQ(result.exit_code, 0) << result.output;
    EXPECT_THAT(result.output, HasSubstr("Kept waiting by the machine, not blamed"));
}

// A draw that waits on a display which stands still, or which is starved time after time while the window draws
// again and again, is the machine's.
TEST(kit_launcher, a_window_that_waits_on_a_starved_display_is_not_blamed_for_the_stall) {
    for (const char* test :
         {"watches_a_window_that_waits_on_a_display_kept_still", "watches_a_window_that_draws_on_a_starved_display"}) {
        const auto result = launch(test);
        EXPECT_EQ(result.exit_code, 0) << test << "\n" << result.output;
        EXPECT_THAT(result.output, HasSubstr("Kept waiting by the machine, not blamed")) << test;
    }
}

// A save that waits on a disk which stands still is the machine's: the window's thread stayed in the kernel for as
// long.
TEST(kit_launcher, a_window_that_saves_while_the_disk_stands_still_is_not_blamed_for_the_stall) {
    const auto result = launch("watches_a_window_that_saves_a_small_file_while_the_disk_stands_still");
    EXPECT_EQ(result.exit_code, 0) << result.output;
    EXPECT_THAT(result.output, HasSubstr("Kept waiting by the machine, not blamed"));
    EXPECT_THAT(result.output, HasSubstr("a small write flushed to the disk took up to"));
}

// The witness's file, as the watcher of this process flushes it and would cut it short: Wine's server cuts a file,
// and so frees its blocks, which on a disk mounted with discard waits for the disk while every program of the desk, its
// sound too, waits for the server.
std::atomic<int> witness_flushes = 0, witness_cuts = 0;

// The system's own, since this program's imports are the ones replaced.
template <class Function>
Function* system_function(const char* name) {
    return reinterpret_cast<Function*>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), name)));
}
const auto system_flush = system_function<decltype(FlushFileBuffers)>("FlushFileBuffers");
const auto system_cut = system_function<decltype(SetEndOfFile)>("SetEndOfFile");

bool is_the_disk_witness(HANDLE file) {
    std::wstring path(32767, L'\0');
    path.resize(GetFinalPathNameByHandleW(file, path.data(), DWORD(path.size()), 0));
    return path.find(L"disk witness") != std::wstring::npos;
}

BOOL WINAPI counted_flush(HANDLE file) {
    if (is_the_disk_witness(file))
        ++witness_flushes;
    return system_flush(file);
}

BOOL WINAPI counted_cut(HANDLE file) {
    if (is_the_disk_witness(file))
        ++witness_cuts;
    return system_cut(file);
}

TEST(window_watch, flushes_a_small_write_beside_a_late_window_without_cutting_its_file_short) {
    // So that this program imports it whether or not the watcher calls it.
    [[maybe_unused]] static volatile auto imported = &SetEndOfFile;
    kit::replace_import(nullptr, L"kernel32.dll", "FlushFileBuffers", reinterpret_cast<void*>(counted_flush));
    kit::replace_import(nullptr, L"kernel32.dll", "SetEndOfFile", reinterpret_cast<void*>(counted_cut));
    const HWND window = make_held_window();
    const kit::window_watch watch(GetCurrentProcess(), held_class);
    kit::pump_for(300);
    // Late for less than the watcher blames, as often as it takes for the witness to flush twice.
    for (int stall = 0; stall < 20 && witness_flushes < 2; ++stall) {
        {
            const kit::window_watch::dispatching dispatching;
            for (const ULONGLONG end = GetTickCount64() + 300; GetTickCount64() < end && witness_flushes < 2;)
                Sleep(10);
        }
        kit::pump_for(100);
    }
    DestroyWindow(window);
    EXPECT_GE(witness_flushes, 2);
    EXPECT_EQ(witness_cuts, 0);
}

TEST(window_watch, counts_only_the_stalls_own_part) {
    const struct {
        double stall, ran, share, own;
    } stalls[] = {
        {1.5, 0.0, 1.0, 1.5},    // asleep on a quiet machine
        {1.5, 0.0, 0.2, 1.5},    // asleep on a busy one
        {0.8, 0.8, 1.0, 0.8},    // working on a quiet machine
        {1.25, 0.25, 0.2, 0.25}, // working, ready all along, at a fifth of a processor
        {3.5, 0.7, 0.2, 0.7},    // the same for longer work
        {1.0, 0.2, 0.5, 0.8},    // working for 0.4 s at half a processor, then asleep for 0.6 s
        {1.0, 0.1, 0.0, 0.1},    // a witness that got nothing: only the time that it ran is sure to be its own
        {0.6, 0.6, 1.05, 0.6},   // a share measured a little above the whole
    };
    for (const auto& [stall, ran, share, own] : stalls)
        EXPECT_NEAR(kit::own_part_of_stall(stall, ran, share, 0, 0), own, 1e-9) << stall << " " << ran << " " << share;
}

// A wait inside a system call may be one on Wine's server or the display: as long as one round trip to them took is
// the machine's, but only out of the time in which the thread neither ran nor was kept from a processor.
TEST(window_watch, leaves_one_slow_round_trip_of_a_wait_to_the_machine) {
    const struct {
        double stall, ran, share, round_trip, own;
    } stalls[] = {
        {0.6, 0.08, 1.0, 0.5, 0.1},     // waiting on a server that was as slow for the witness
        {0.6, 0.08, 1.0, 0.001, 0.599}, // the same wait while the servers answer at once
        {1.5, 0.0, 1.0, 0.3, 1.2},      // asleep while the servers are slow: all but one round trip counts
        {0.5, 0.2, 1.0, 0.4, 0.2},      // a round trip longer than the wait excuses only the wait
        {0.8, 0.8, 1.0, 0.5, 0.8},      // working all along: slow servers excuse none of it
        {1.25, 0.25, 0.2, 0.5, 0.25},   // kept from a processor all along: nothing is left to excuse
        {1.0, 0.2, 0.5, 0.3, 0.5},      // working for 0.4 s at half a processor, then waiting 0.6 s on a slow server
    };
    for (const auto& [stall, ran, share, round_trip, own] : stalls)
        EXPECT_NEAR(kit::own_part_of_stall(stall, ran, share, round_trip, 0), own, 1e-9)
            << stall << " " << ran << " " << share << " " << round_trip;
}

// The time in which Wine's server and the display waited for a processor is the machine's, summed over however many
// requests, but again only out of the time in which the thread neither ran nor was kept from a processor; a slower
// round trip stands in for it where the servers' counts show less.
TEST(window_watch, leaves_the_servers_wait_for_a_processor_to_the_machine) {
    const struct {
        double stall, ran, share, round_trip, servers, own;
    } stalls[] = {
        {1.0, 0.05, 1.0, 0.2, 0.8, 0.2},  // drawing through four waits of 0.2 s on a starved display
        {3.0, 0.0, 1.0, 0.2, 0.8, 2.2},   // asleep meanwhile: the rest of the sleep counts
        {1.0, 0.05, 1.0, 0.2, 1.5, 0.05}, // two servers starved at once excuse no more than the thread's wait
        {0.8, 0.8, 1.0, 0.2, 0.8, 0.8},   // working all along: starved servers excuse none of it
        {1.0, 0.2, 0.5, 0.1, 0.8, 0.2},   // working for 0.4 s at half a processor: only the other 0.6 s is excused
        {1.0, 0.05, 1.0, 0.8, 0.1, 0.2},  // a server stopped outright: the round trip shows it
    };
    for (const auto& [stall, ran, share, round_trip, servers, own] : stalls)
        EXPECT_NEAR(kit::own_part_of_stall(stall, ran, share, round_trip, servers), own, 1e-9)
            << stall << " " << ran << " " << share << " " << round_trip << " " << servers;
}

// A wait on a disk that others keep busy is the machine's, as long as the thread was seen to wait for it, again only
// out of the time in which the thread neither ran nor was kept from a processor, and beside the servers' part.
TEST(window_watch, leaves_a_wait_for_the_disk_to_the_machine) {
    const struct {
        double stall, ran, share, round_trip, servers, disk, own;
    } stalls[] = {
        {1.0, 0.02, 1.0, 0.01, 0.0, 0.95, 0.04},   // one flush of a small file behind other programs' writes
        {1.0, 0.02, 1.0, 0.01, 0.0, 0.001, 0.989}, // the same wait on a quiet disk: the window's own writes are slow
        {3.0, 0.0, 1.0, 0.01, 0.0, 1.0, 1.99},     // asleep beside the busy disk: all but one flush counts
        {0.8, 0.8, 1.0, 0.0, 0.0, 1.0, 0.8},       // working all along: a busy disk excuses none of it
        {1.25, 0.25, 0.2, 0.0, 0.0, 1.0, 0.25},    // kept from a processor all along: nothing is left to excuse
        {1.0, 0.05, 1.0, 0.2, 0.3, 0.4, 0.3},      // a wait on starved servers and one on the disk, each excused
        {1.0, 0.05, 1.0, 0.5, 0.3, 0.8, 0.05},     // together no more than the thread's wait
    };
    for (const auto& [stall, ran, share, round_trip, servers, disk, own] : stalls)
        EXPECT_NEAR(kit::own_part_of_stall(stall, ran, share, round_trip, servers, disk), own, 1e-9)
            << stall << " " << ran << " " << share << " " << round_trip << " " << servers << " " << disk;
}

// A thread that writes to a disk which stands still stays in the kernel meanwhile, and is seen there for about as
// long; one that sleeps is not.
TEST(window_watch, sees_how_long_a_thread_stays_in_the_kernel) {
    kit::still_disk disk;
    const unique_handle file(CreateFileW((disk.folder() + L"\\written").c_str(), GENERIC_WRITE, 0, nullptr,
                                         CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    std::atomic<DWORD> writing_thread = 0;
    std::atomic<bool> watched = false, written = false, seen_to_the_end = false;
    double write_seconds = 0;
    std::thread writing([&] {
        writing_thread = GetCurrentThreadId();
        while (!watched)
            Sleep(1);
        const auto started = std::chrono::steady_clock::now();
        DWORD count = 0;
        OVERLAPPED start{};
        WriteFile(file.get(), "k", 1, &count, &start);
        write_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        written = true;
        while (!seen_to_the_end)
            Sleep(1);
    });
    ASSERT_TRUE(kit::wait_until([&] { return writing_thread != 0; }));
    disk.stand_still_for(500);
    kit::kernel_wait_witness witness(writing_thread);
    watched = true;
    EXPECT_TRUE(kit::wait_until([&] { return written.load(); }));
    const double seen = witness.seconds();
    seen_to_the_end = true;
    writing.join();
    ASSERT_GT(write_seconds, 0.3) << "the write did not wait for the disk";
    EXPECT_GT(seen, write_seconds / 2) << write_seconds;
    EXPECT_LT(seen, write_seconds + 0.05) << write_seconds;

    std::atomic<DWORD> sleeping_thread = 0;
    std::thread sleeping([&] {
        sleeping_thread = GetCurrentThreadId();
        Sleep(500);
    });
    ASSERT_TRUE(kit::wait_until([&] { return sleeping_thread != 0; }));
    kit::kernel_wait_witness asleep(sleeping_thread);
    Sleep(300);
    EXPECT_LT(asleep.seconds(), 0.1);
    sleeping.join();
}

// How long a program takes to end once it has hidden its window is for the tests of the exit to judge, however soon
// the watch ends after the window went.
TEST(kit_launcher, a_stall_that_lasts_until_its_window_goes_is_not_blamed) {
    const auto result = launch("holds_its_own_window_until_it_goes");
    EXPECT_EQ(result.exit_code, 0) << result.output;
    EXPECT_THAT(result.output, HasSubstr("As its window went"));
}

TEST(kit_launcher, the_tests_own_work_on_the_windows_thread_fails_nothing) {
    EXPECT_EQ(launch("holds_its_own_windows_thread_for_itself").exit_code, 0);
}

// A pointer left on a control would show its tip over the next test's window, which opens in the same place.
TEST(kit_launcher, leaves_the_pointer_off_where_windows_open_for_the_next_test) {
    kit::move_mouse({300, 200});
    EXPECT_EQ(launch("exits_half_way").exit_code, 1);
    const POINT corner{GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1};
    EXPECT_TRUE(kit::wait_until([&] {
        POINT cursor;
        return GetCursorPos(&cursor) && cursor.x == corner.x && cursor.y == corner.y;
    }));
}

// The kept files are where the failure says, and they are its own run's, though another run of the same child test
// fails beside it and ends later, and a third, as a failed test's second run, starts after both have failed.
TEST(kit_launcher, keeps_each_failed_run_of_one_child_test_in_the_folder_that_it_names) {
    const std::wstring signals = kit::temp_path(L"signals");
    CreateDirectoryW(signals.c_str(), nullptr);
    const std::wstring names[] = {L"first", L"second", L"third"};
    std::vector<std::unique_ptr<kit::background_tool>> runs;
    const auto start = [&](int run, int desk) {
        runs.push_back(std::make_unique<kit::background_tool>(
            launcher("fails_when_told", 120, desk, L"KEPT_NAME=" + names[run] + L"\nKEPT_SIGNALS=" + signals)));
        return kit::wait_until([&] { return kit::exists(signals + L"\\started " + names[run]); }, 120'000);
    };
    const auto end = [&](int run) {
        kit::write_file(signals + L"\\end " + names[run], "");
        return kit::wait_until([&] { return runs[run]->exit_code().has_value(); }, 120'000);
    };
    ASSERT_TRUE(start(0, 0) && start(1, 1));
    ASSERT_TRUE(end(0) && end(1));
    ASSERT_TRUE(start(2, 0) && end(2));
    std::vector<std::string> folders;
    for (int run = 0; run < 3; ++run) {
        const std::string output = runs[run]->output();
        EXPECT_EQ(runs[run]->exit_code(), 1) << output;
        const auto said = output.rfind("its files are kept in ");
        ASSERT_NE(said, std::string::npos) << output;
        folders.push_back(output.substr(said + std::string("its files are kept in ").size()));
        folders.back().erase(folders.back().find_last_not_of("\r\n") + 1);
    }
    for (int run = 0; run < 3; ++run)
        EXPECT_EQ(kit::run({"cat", folders[run] + "/temp/name"}).output, to_utf8(names[run])) << folders[run];
    for (const std::string& folder : folders)
        kit::run({"rm", "-rf", folder});
}

TEST(kit_launcher, a_child_test_shares_the_folders_and_can_be_killed) {
    auto child = kit::start_child(L"hangs");
    ASSERT_TRUE(kit::wait_until([] { return kit::exists(kit::temp_path(L"hanging")); }));
    EXPECT_FALSE(child.exit_code());

    child.kill();

    EXPECT_TRUE(child.exit_code());
}
