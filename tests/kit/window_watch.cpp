#include "tests/kit/window_watch.h"

#include "common/core/handles.h"
#include "common/core/text.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <tlhelp32.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace kit {
namespace {

constexpr DWORD probe_interval_ms = 50;
// A thread this late may be stalling: from here on the witness measures what the machine gives a thread.
constexpr DWORD suspicion_ms = 100;
constexpr DWORD server_round_trip_pause_ms = 10;
// Each flush of the disk witness makes the disk commit its journal: a longer pause keeps it from adding much to the
// load of a disk that other tests share, and delays only when it first meets a slow disk.
constexpr DWORD disk_round_trip_pause_ms = 50;
// How often a kernel wait witness looks at its thread.
constexpr DWORD kernel_look_interval_ms = 10;
constexpr int most_frames = 40;
constexpr SIZE_T most_stack_bytes = 256 * 1024;

std::mutex dispatching_threads_lock;
std::vector<DWORD> dispatching_threads;

bool is_dispatching(DWORD thread_id) {
    const std::lock_guard lock(dispatching_threads_lock);
    return std::ranges::count(dispatching_threads, thread_id) > 0;
}

struct found_window {
    DWORD process_id;
    const std::wstring& window_class;
    HWND window = nullptr;
};

BOOL CALLBACK find_window(HWND window, LPARAM context) {
    auto& search = *reinterpret_cast<found_window*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t name[64] = {};
    GetClassNameW(window, name, static_cast<int>(std::size(name)));
    if (owner != search.process_id || search.window_class != name)
        return TRUE;
    search.window = window;
    return FALSE;
}

struct module_range {
    std::string name;
    ULONG_PTR base, end;
};

// One snapshot reads the process's list of modules once; asking psapi module by module walks it again for each.
std::vector<module_range> modules_of(HANDLE process) {
    const unique_handle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, GetProcessId(process)));
    std::vector<module_range> ranges;
    MODULEENTRY32W module{.dwSize = sizeof module};
    if (snapshot.get() == INVALID_HANDLE_VALUE)
        return ranges;
    for (bool more = Module32FirstW(snapshot.get(), &module); more; more = Module32NextW(snapshot.get(), &module)) {
        const auto base = reinterpret_cast<ULONG_PTR>(module.modBaseAddr);
        ranges.push_back({to_utf8(module.szModule), base, base + module.modBaseSize});
    }
    return ranges;
}

// A return address follows a call: a direct one of five bytes, or an indirect one of two to seven.
bool follows_a_call(HANDLE process, ULONG_PTR address) {
    unsigned char before[7] = {};
    SIZE_T read = 0;
    if (!ReadProcessMemory(process, reinterpret_cast<const void*>(address - sizeof before), before, sizeof before,
                           &read) ||
        read != sizeof before)
        return false;
    if (before[2] == 0xE8)
        return true;
    for (int length = 2; length <= 7; ++length) {
        const unsigned char opcode = before[sizeof before - length];
        const unsigned char operand = length < 7 ? before[sizeof before - length + 1] : 0;
        if (opcode == 0xFF && ((operand >> 3) & 7) == 2)
            return true;
    }
    return false;
}

std::string frame_line(const std::vector<module_range>& modules, ULONG_PTR address) {
    for (const module_range& module : modules) {
        if (address >= module.base && address < module.end) {
            char line[MAX_PATH + 32];
            std::snprintf(line, sizeof line, "  frame %s 0x%x\n", module.name.c_str(), unsigned(address - module.base));
            return line;
        }
    }
    return {};
}

} // namespace

// The thread stands still while its stack is read, and may hold the heap's lock then: nothing is allocated meanwhile.
// Only the stack is read here; finding its frames asks the server about the process thousands of times, and waits for
// the thread to answer first, so that it neither slows the thread down nor counts in the time that it took no message.
std::optional<std::vector<ULONG_PTR>> stack_of(HANDLE process, DWORD thread_id) {
    const unique_handle thread(
        OpenThread(THREAD_SUSPEND_RESUME | THREAD_GET_CONTEXT | THREAD_QUERY_INFORMATION, FALSE, thread_id));
    std::vector<ULONG_PTR> stack(most_stack_bytes / sizeof(ULONG_PTR));
    if (!thread || SuspendThread(thread.get()) == DWORD(-1))
        return std::nullopt;
    CONTEXT context{.ContextFlags = CONTEXT_FULL};
    SIZE_T read = 0;
    if (GetThreadContext(thread.get(), &context)) {
#ifdef _WIN64
        const ULONG_PTR pointer = context.Rsp;
        stack[0] = context.Rip;
#else
        const ULONG_PTR pointer = context.Esp;
        stack[0] = context.Eip;
#endif
        MEMORY_BASIC_INFORMATION region{};
        if (VirtualQueryEx(process, reinterpret_cast<const void*>(pointer), &region, sizeof region)) {
            const ULONG_PTR end = reinterpret_cast<ULONG_PTR>(region.BaseAddress) + region.RegionSize;
            const SIZE_T wanted = std::min<SIZE_T>(end - pointer, (stack.size() - 1) * sizeof(ULONG_PTR));
            ReadProcessMemory(process, reinterpret_cast<const void*>(pointer), stack.data() + 1, wanted, &read);
        }
    }
    ResumeThread(thread.get());
    stack.resize(1 + read / sizeof(ULONG_PTR));
    return stack;
}

// Without a table of how each function unwinds, every stored address that follows a call counts as a frame: a few
// of them may be stale.
std::string frames_in(HANDLE process, const std::optional<std::vector<ULONG_PTR>>& stack) {
    if (!stack)
        return "  (its stack cannot be read)\n";
    const std::vector<module_range> modules = modules_of(process);
    std::string frames;
    int count = 0;
    for (size_t index = 0; index < stack->size() && count < most_frames; ++index) {
        std::string line = frame_line(modules, (*stack)[index]);
        if (!line.empty() && (index == 0 || follows_a_call(process, (*stack)[index]))) {
            frames += line;
            ++count;
        }
    }
    return frames.empty() ? "  (no frame of a module on its stack)\n" : frames;
}

double processor_seconds(HANDLE thread) {
    FILETIME created, ended, kernel, user;
    if (!GetThreadTimes(thread, &created, &ended, &kernel, &user))
        return 0;
    const auto seconds = [](FILETIME time) {
        return double(ULONGLONG(time.dwHighDateTime) << 32 | time.dwLowDateTime) / 1e7;
    };
    return seconds(kernel) + seconds(user);
}

namespace {

struct thread_place {
    ULONG_PTR code, stack;
};

// Nothing is allocated while the thread stands still, since it may hold the heap's lock.
std::optional<thread_place> place_of(HANDLE thread) {
    if (SuspendThread(thread) == DWORD(-1))
        return std::nullopt;
    CONTEXT context{.ContextFlags = CONTEXT_CONTROL};
    const bool read = GetThreadContext(thread, &context);
    ResumeThread(thread);
    if (!read)
        return std::nullopt;
#ifdef _WIN64
    return thread_place{context.Rip, context.Rsp};
#else
    return thread_place{context.Eip, context.Esp};
#endif
}

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

namespace {

DWORD WINAPI wait_for_the_event(void* event) {
    WaitForSingleObject(event, INFINITE);
    return 0;
}

} // namespace

kernel_wait_witness::kernel_wait_witness(DWORD thread_id)
    : thread_(OpenThread(THREAD_SUSPEND_RESUME | THREAD_GET_CONTEXT | THREAD_QUERY_INFORMATION, FALSE, thread_id)),
      idle_end_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      idle_(CreateThread(nullptr, 0, wait_for_the_event, idle_end_, 0, nullptr)) {
    if (thread_ && idle_)
        looking_ = std::thread([this] { look(); });
}

kernel_wait_witness::~kernel_wait_witness() {
    stop();
    if (idle_)
        WaitForSingleObject(idle_, INFINITE);
    for (HANDLE handle : {thread_, idle_, idle_end_})
        if (handle)
            CloseHandle(handle);
}

double kernel_wait_witness::seconds() {
    stop();
    return seconds_;
}

// A look takes well under a millisecond while the thread runs or waits in the system's own waits, which a thread that
// is to stop leaves at once; one that waits for the thread to leave the kernel takes as long as the thread stays there.
// A look also waits for Wine's server, which a busy machine may keep slow: a look at a thread of the witness's own
// that waits on an event, just before and just after, shows how long, and only what the look at the watched thread
// took beyond the slower of those counts.
void kernel_wait_witness::look() {
    constexpr double prompt_look_seconds = 0.005;
    const auto look_at = [](HANDLE thread) {
        const auto asked = std::chrono::steady_clock::now();
        place_of(thread);
        return seconds_since(asked);
    };
    while (!stopping_) {
        const double idle_before = look_at(idle_), waited = look_at(thread_), idle_after = look_at(idle_);
        if (const double beyond = waited - std::max(idle_before, idle_after); beyond > prompt_look_seconds)
            seconds_ += beyond;
        Sleep(kernel_look_interval_ms);
    }
}

void kernel_wait_witness::stop() {
    stopping_ = true;
    if (looking_.joinable())
        looking_.join();
    if (idle_end_)
        SetEvent(idle_end_);
}

namespace {

// A thread always ready to run, on the processors that the watched process may use, for as long as it lives.
class processor_witness {
public:
    explicit processor_witness(HANDLE process) {
        DWORD_PTR system = 0;
        if (!GetProcessAffinityMask(process, &processors_, &system))
            processors_ = 0;
        thread_ = std::thread([this] { spin(); });
    }
    ~processor_witness() { stop(); }
    processor_witness(const processor_witness&) = delete;
    processor_witness& operator=(const processor_witness&) = delete;

    // Ends the witness: the share of a processor that it got, from 0 to 1.
    double share() {
        const double lived = seconds_since(started_);
        stop();
        return lived > 0 ? std::min(1.0, used_ / lived) : 1.0;
    }

private:
    void spin() {
        if (processors_)
            SetThreadAffinityMask(GetCurrentThread(), processors_);
        while (!stopping_.load(std::memory_order_relaxed)) {
        }
        used_ = processor_seconds(GetCurrentThread());
    }

    void stop() {
        stopping_ = true;
        if (thread_.joinable())
            thread_.join();
    }

    DWORD_PTR processors_ = 0;
    const std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    std::atomic<bool> stopping_ = false;
    double used_ = 0;
    std::thread thread_;
};

// A thread that, while a window is late, makes cheap round trips to something that a window's thread may wait on
// inside a system call, and keeps the longest that one of them took. It lives as long as the watch, so that opening
// what it times, which takes more than a round trip, is never timed. A short pause between round trips keeps it from
// adding much to the load of what it times.
class round_trip_witness {
public:
    using round_trip = std::function<void()>;

    // `prepare` runs on the witness's thread before any timing, and gives the round trips that it then makes in turn,
    // with that pause after each turn.
    round_trip_witness(std::function<std::vector<round_trip>()> prepare, DWORD pause_ms)
        : pause_ms_(pause_ms), thread_([this, prepare = std::move(prepare)] { time_round_trips(prepare()); }) {}
    ~round_trip_witness() {
        {
            const std::lock_guard lock(lock_);
            ending_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    round_trip_witness(const round_trip_witness&) = delete;
    round_trip_witness& operator=(const round_trip_witness&) = delete;

    // Times round trips while it lives.
    class timing {
    public:
        explicit timing(round_trip_witness& witness) : witness_(witness) { witness.start(); }
        ~timing() { witness_.stop(); }
        timing(const timing&) = delete;
        timing& operator=(const timing&) = delete;

        // Ends the timing: the seconds that the slowest round trip took, so far as one still under way.
        double slowest() { return witness_.stop(); }

    private:
        round_trip_witness& witness_;
    };

private:
    void start() {
        {
            const std::lock_guard lock(lock_);
            timing_ = true;
            slowest_ = 0;
            if (round_trip_since_)
                round_trip_since_ = std::chrono::steady_clock::now();
        }
        changed_.notify_all();
    }

    double stop() {
        const std::lock_guard lock(lock_);
        timing_ = false;
        return round_trip_since_ ? std::max(slowest_, seconds_since(*round_trip_since_)) : slowest_;
    }

    void time_round_trips(const std::vector<round_trip>& round_trips) {
        const auto timed = [this](const round_trip& round_trip) {
            {
                const std::lock_guard lock(lock_);
                if (!timing_)
                    return;
                round_trip_since_ = std::chrono::steady_clock::now();
            }
            round_trip();
            const std::lock_guard lock(lock_);
            if (timing_)
                slowest_ = std::max(slowest_, seconds_since(*round_trip_since_));
            round_trip_since_.reset();
        };
        std::unique_lock lock(lock_);
        while (!ending_) {
            changed_.wait(lock, [this] { return timing_ || ending_; });
            lock.unlock();
            for (const round_trip& round_trip : round_trips)
                timed(round_trip);
            lock.lock();
            changed_.wait_for(lock, std::chrono::milliseconds(pause_ms_), [this] { return ending_; });
        }
    }

    std::mutex lock_;
    std::condition_variable changed_;
    bool timing_ = false, ending_ = false;
    std::optional<std::chrono::steady_clock::time_point> round_trip_since_;
    double slowest_ = 0;
    const DWORD pause_ms_;
    std::thread thread_;
};

// Round trips to Wine's server and to the display, the Linux processes that a window's thread waits on inside most
// system calls.
std::vector<round_trip_witness::round_trip> server_round_trips() {
    auto event = std::make_shared<unique_handle>(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    auto screen = std::make_shared<window_dc>();
    GetPixel(screen->get(), 0, 0);
    return {[event] { SetEvent(event->get()); },          // a request that Wine's server answers
            [screen] { GetPixel(screen->get(), 0, 0); }}; // an image that the display sends back
}

// A small write flushed to the disk, as a save does, in a file of its own beside the test's temporary folder, on the
// disk where the test's files lie: a window's thread that saves, flushes or reads a file waits on the same disk, which
// other programs on a busy machine may keep busy. The same block is written over in place: a file cut short frees its
// blocks inside Wine's server, which on a disk mounted with discard waits for the busy disk, and every program of the
// desk, its sound too, waits for the server meanwhile. The file goes with the witness. Without a run folder there is
// no round trip to make.
std::vector<round_trip_witness::round_trip> disk_round_trips() {
    std::wstring folder(32767, L'\0');
    folder.resize(GetEnvironmentVariableW(L"VUMO_RUN_DIR", folder.data(), DWORD(folder.size())));
    if (folder.empty())
        return {};
    static std::atomic<int> count;
    const std::wstring path = folder + format_wide(L"\\disk witness %lu-%d", GetCurrentProcessId(), ++count);
    auto file = std::make_shared<unique_handle>(
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    if (!*file || file->get() == INVALID_HANDLE_VALUE)
        return {};
    return {[file] {
        static const std::vector<char> block(4096, 'w');
        DWORD written = 0;
        OVERLAPPED start{};
        WriteFile(file->get(), block.data(), DWORD(block.size()), &written, &start);
        FlushFileBuffers(file->get());
    }};
}

// The desk's display and Wine's server, as the launcher names them by their Linux process ids, and how long the kernel
// has counted that they waited for a processor. Each count is read again from the start of a file kept open, which
// asks nothing of Wine's server.
class server_delays {
public:
    server_delays() {
        std::wstring ids(256, L'\0');
        ids.resize(GetEnvironmentVariableW(L"VUMO_DESK_SERVERS", ids.data(), DWORD(ids.size())));
        for (const std::wstring_view id : split(ids, L' ')) {
            if (id.empty())
                continue;
            const std::wstring path = L"Z:\\proc\\" + std::wstring(id) + L"\\schedstat";
            unique_handle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                           OPEN_EXISTING, 0, nullptr));
            if (file)
                files_.push_back(std::move(file));
        }
    }

    // Seconds, all of them together. A server that has gone counts no more, so a stall in which one went is given none.
    double waited() const {
        double seconds = 0;
        for (const unique_handle& file : files_) {
            // The time that it ran, the time that it waited, and how often it ran, in nanoseconds.
            char text[96] = {};
            OVERLAPPED from_the_start{};
            DWORD read = 0;
            if (!ReadFile(file.get(), text, sizeof text - 1, &read, &from_the_start))
                continue;
            unsigned long long ran = 0, waited = 0;
            if (std::sscanf(text, "%llu %llu", &ran, &waited) == 2)
                seconds += double(waited) / 1e9;
        }
        return seconds;
    }

private:
    std::vector<unique_handle> files_;
};

// A window that takes the message in time, or that is gone, answers.
bool answers(HWND window, DWORD timeout_ms) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, timeout_ms, &result) ||
           GetLastError() != ERROR_TIMEOUT;
}

std::string format_seconds(const char* format, double first, double second = 0) {
    char text[160];
    std::snprintf(text, sizeof text, format, first, second);
    return text;
}

} // namespace

double own_part_of_stall(double stall, double processor_time, double share, double slowest_round_trip,
                         double servers_kept_waiting, double disk_wait) {
    const double kept_waiting = share > 0 ? processor_time / std::min(share, 1.0) - processor_time : stall;
    const double own = std::clamp(stall - kept_waiting, std::min(processor_time, stall), stall);
    const double waited = std::max(0.0, own - processor_time);
    const double machine_waits = std::max({slowest_round_trip, servers_kept_waiting, 0.0}) + std::max(disk_wait, 0.0);
    return own - std::min(machine_waits, waited);
}

window_watch::window_watch(HANDLE process, std::wstring window_class)
    : process_(process), is_this_process_(GetProcessId(process) == GetCurrentProcessId()),
      window_class_(std::move(window_class)), thread_([this] { watch(); }) {}

window_watch::~window_watch() {
    stopping_ = true;
    thread_.join();
}

window_watch::dispatching::dispatching() {
    const std::lock_guard lock(dispatching_threads_lock);
    dispatching_threads.push_back(GetCurrentThreadId());
}

window_watch::dispatching::~dispatching() {
    const std::lock_guard lock(dispatching_threads_lock);
    dispatching_threads.erase(std::ranges::find(dispatching_threads, GetCurrentThreadId()));
}

void window_watch::watch() {
    const DWORD process_id = GetProcessId(process_);
    std::optional<HWND> watched;
    unique_handle thread;
    round_trip_witness servers(server_round_trips, server_round_trip_pause_ms),
        disk(disk_round_trips, disk_round_trip_pause_ms);
    const server_delays delays;
    while (!stopping_ && WaitForSingleObject(process_, probe_interval_ms) == WAIT_TIMEOUT) {
        if (!watched) {
            found_window search{process_id, window_class_};
            EnumWindows(find_window, reinterpret_cast<LPARAM>(&search));
            if (search.window) {
                watched = search.window;
                thread.reset(OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE,
                                        GetWindowThreadProcessId(search.window, nullptr)));
            }
            continue;
        }
        if (!IsWindow(*watched))
            return;
        const double servers_waited_before = delays.waited();
        const auto sent = std::chrono::steady_clock::now();
        const double ran_before = processor_seconds(thread.get());
        if (answers(*watched, suspicion_ms) || stopping_)
            continue;
        processor_witness witness(process_);
        round_trip_witness::timing round_trips(servers), disk_round_trips(disk);
        kernel_wait_witness kernel_waits(GetWindowThreadProcessId(*watched, nullptr));
        if (answers(*watched, longest_window_wait_ms - suspicion_ms) || stopping_)
            continue;
        const DWORD thread_id = GetWindowThreadProcessId(*watched, nullptr);
        if (is_this_process_ && !is_dispatching(thread_id))
            continue;
        const auto stack = stack_of(process_, thread_id);
        while (!stopping_ && IsWindow(*watched) && !answers(*watched, longest_window_wait_ms)) {
        }
        // The window is hidden before it is destroyed, so nobody waits on it while the program saves and ends; how long
        // the end takes is for the tests of the exit to judge. Whether it went is seen as the stall ends, since the
        // watch ends as soon as the program has.
        const bool gone = !IsWindow(*watched), watch_ended = stopping_ && !gone;
        const double stall = seconds_since(sent), ran = processor_seconds(thread.get()) - ran_before;
        const double share = witness.share(), round_trip = round_trips.slowest();
        const double disk_round_trip = disk_round_trips.slowest(), in_kernel = kernel_waits.seconds();
        const double servers_waited = std::max(0.0, delays.waited() - servers_waited_before);
        // The disk's part is what the thread was seen to wait for it; the witness's flush shows how busy it was.
        const double own = own_part_of_stall(stall, ran, share, round_trip, servers_waited, in_kernel);
        const std::string times =
            format_seconds("%.2f s its own; it ran for %.2f s", own, ran) +
            format_seconds(", a thread ready to run beside it got %.0f%% of a processor", share * 100) +
            format_seconds(", a round trip to Wine's server or the display took up to %.2f s", round_trip) +
            format_seconds(", those servers waited %.2f s for a processor", servers_waited) +
            format_seconds(", a small write flushed to the disk took up to %.2f s", disk_round_trip) +
            format_seconds(", and the thread stayed in the kernel, where it cannot stop, for %.2f s", in_kernel);
        const std::string report = format_seconds("the main window's thread took no message for %.1f s", stall) +
                                   (watch_ended ? " (and none until the watch ended)" : "") + " (" + times +
                                   "); it was at:\n" + frames_in(process_, stack);
        // A stall that was mostly a wait for a processor or for the servers is the machine's.
        if (gone || own * 1000 <= longest_window_wait_ms) {
            std::printf("%s%s",
                        gone ? "As its window went, " : "Kept waiting by the machine, not blamed: ", report.c_str());
            std::fflush(stdout);
        } else {
            ADD_FAILURE() << report;
        }
        ++stalls_seen_;
    }
}

} // namespace kit
