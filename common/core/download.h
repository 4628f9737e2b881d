// Whole web resources fetched into memory, over HTTP through the system's internet library.
//
// The fetch runs on a thread of its own, so that nobody waits on a server for longer than it wants: a thread with
// windows goes on taking its messages meanwhile, and the caller gives up when the program closes, when its stop flag
// or its thread's `stop_signal` is set, or when its time is up. A fetch that was given up ends by itself soon after.
// Safe on any thread.
#pragma once

#include "common/export.h"

#include <windows.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>

struct download_request {
    std::wstring url;
    std::wstring headers; // extra request lines, each ended by "\r\n"
    std::size_t size_limit = 64 << 20;
    std::chrono::milliseconds patience{30'000}; // for the whole answer
    const std::atomic<bool>* stop = nullptr;
    // A server from which nothing has come for this long is given up; zero leaves it the whole patience.
    std::chrono::milliseconds silence{0};
    bool* given_up_for_silence = nullptr; // set when that was why nothing came back
};

// The body. Nothing when the server cannot be reached, answers without an HTTP status or with an error status, cuts
// the body short of its length, sends more than the size limit, falls silent, or when the wait was given up; nothing is
// asked for once the program closes or the thread's stop signal is set.
VUMO_API std::optional<std::string> download(const download_request& request);

// Waits until `done` is signalled, taking the thread's messages meanwhile if it has windows. False when the program
// closes, the thread's stop signal or `stop` is set, the thread is asked to quit, or the deadline passes.
VUMO_API bool wait_taking_messages(HANDLE done, std::chrono::steady_clock::time_point deadline,
                                   const std::atomic<bool>* stop = nullptr);
