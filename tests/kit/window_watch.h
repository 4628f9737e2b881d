// Fails the test when the main window's thread of a program goes more than half a second without taking a message,
// and prints what that thread was doing then: the frames found on its stack, which the launcher names.
//
// Every program that `start_player` starts is watched, and the main window that a test makes in its own process. There
// the window's thread is the test's: only the time in which it dispatches messages for the kit is the program's, and
// the rest, such as making a fixture or waiting for a Linux tool, the test's own.
//
// Only the part of a stall that is the window's own counts: the time in which its thread ran, or waited for something
// such as a lock, a reply or a sleep. The time in which it was ready to run but the machine gave it no processor is
// the machine's. While the thread is late, a witness thread beside it on the same processors spins, and the share of a
// processor that it got is what a thread ready to run got meanwhile. A thread that ran for C at that share was ready
// for C / share, so it waited C / share - C for a processor. On a quiet machine the share is whole and the whole stall
// counts; on a busy one a thread that was held by its own work or waits still fails, and one that was only kept from
// a processor is printed, not blamed.
//
// Inside a system call the thread may also wait on Wine's server or the display, Linux processes that a loaded machine
// starves too and that the witness does not see. The launcher names them (`VUMO_DESK_SERVERS`), and the kernel counts
// how long each of them waited for a processor (`/proc/PID/schedstat`): as much of that as fell within the stall,
// however many requests it was spread over, is the machine's, out of the time in which the thread neither ran nor was
// kept from a processor. A second witness also makes cheap round trips to both, and the slowest of them stands in for
// what the counts miss, such as a server that was stopped: the larger of the two is left out. On a quiet machine
// neither comes to more than a few milliseconds. A thread that sleeps, waits on a lock of ours or runs our code for too
// long is blamed for all but the servers' wait, however starved they were, and a thread's processor time always
// counts.
//
// A thread that saves, flushes or reads a file waits on the disk too, which other programs on a busy machine may keep
// busy. Such a thread waits inside the kernel, where it cannot stop, so that a look at it (stopping it, reading its
// registers, letting it go) waits until it comes out: the thread is looked at every 10 ms while it is late, and as
// long as those looks waited beyond looks at a thread of the watcher's own that waits on an event is the machine's too,
// out of the same time in which the thread neither ran nor was kept from a processor. A thread that sleeps or waits on
// a lock of ours is not in the kernel, however busy the disk. A third witness writes a small block of a file of its own
// over in place and flushes it, again and again while the thread is late, on the disk where the test's files lie: the
// slowest of those round trips is printed with the stall, to show how busy the disk was.
#pragma once

#include <windows.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace kit {

inline constexpr int longest_window_wait_ms = 500;

// Seconds of a stall that were the thread's own, from the stall's length, the processor time that the thread used in
// it, the share of a processor that a thread always ready to run got meanwhile (0 to 1), the seconds that the slowest
// round trip to Wine's server or the display took meanwhile, and the seconds that those servers together waited for a
// processor meanwhile, and the seconds that it was seen to wait for the disk meanwhile.
double own_part_of_stall(double stall, double processor_time, double share, double slowest_round_trip,
                         double servers_kept_waiting, double disk_wait = 0);

// The return addresses on a thread of a process, read while it stands still for a moment; empty when it cannot be read.
std::optional<std::vector<ULONG_PTR>> stack_of(HANDLE process, DWORD thread_id);
// Those addresses that follow a call, as "  frame MODULE 0xOFFSET" lines, which the launcher names.
std::string frames_in(HANDLE process, const std::optional<std::vector<ULONG_PTR>>& stack);
// The seconds that a thread has run, in the system and its own code.
double processor_seconds(HANDLE thread);

// How long a thread stays in the kernel, where it cannot stop, from now until it is asked: on this system a wait for
// the disk to take a file's writes or to read one, or for Wine's server to answer a request. The thread is looked at
// every few milliseconds, and a look waits until the thread can stop.
class kernel_wait_witness {
public:
    explicit kernel_wait_witness(DWORD thread_id);
    ~kernel_wait_witness();
    kernel_wait_witness(const kernel_wait_witness&) = delete;
    kernel_wait_witness& operator=(const kernel_wait_witness&) = delete;

    // Ends the witness: the seconds.
    double seconds();

private:
    void look();
    void stop();

    HANDLE thread_;
    // A thread of the witness's own that waits on an event until the witness ends.
    HANDLE idle_end_, idle_;
    std::atomic<bool> stopping_ = false;
    double seconds_ = 0;
    std::thread looking_;
};

class window_watch {
public:
    // Watches the process's window of that class from when it appears until it goes or this object ends.
    window_watch(HANDLE process, std::wstring window_class);
    ~window_watch();
    window_watch(const window_watch&) = delete;
    window_watch& operator=(const window_watch&) = delete;

    // How many stalls it has reported so far, blamed or not. A wait of the window's is one only if it lasts half a
    // second past a probe, which may come a while after the wait began.
    int stalls_seen() const { return stalls_seen_; }

    // Lives on a thread of the test while it dispatches messages.
    class dispatching {
    public:
        dispatching();
        ~dispatching();
        dispatching(const dispatching&) = delete;
        dispatching& operator=(const dispatching&) = delete;
    };

private:
    void watch();

    HANDLE process_;
    bool is_this_process_;
    std::wstring window_class_;
    std::atomic<bool> stopping_ = false;
    std::atomic<int> stalls_seen_ = 0;
    std::thread thread_;
};

} // namespace kit
