// An ASIO driver without hardware, which records the buffers that it is given. Its clock runs faster than real time.
#pragma once

#include "contracts/guid.h"
#include "plugins/output/asio/asio_driver.h"

#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <vector>

inline constexpr GUID test_asio_driver_id = make_guid("{6B0D3A52-91C4-4E0F-8E57-2F1C7A9D40B3}");

struct test_asio_state {
    static constexpr int half_frames = 512;

    // What the next driver object is like.
    int sample_type = 16;
    int width = 2;
    int outputs = 2;
    // The name of the one method that fails.
    std::string failing;
    std::atomic<bool> clock_runs = true;

    std::atomic<int> loads = 0;
    std::atomic<int> alive = 0;
    std::atomic<bool> overlapped = false;
    std::atomic<bool> running = false;
    std::atomic<double> rate = 0;
    std::atomic<int> priority = 0;
    asio_callbacks* callbacks = nullptr;
    HWND window = nullptr; // hidden, on the thread that loaded the driver
    std::set<DWORD> calling_threads;

    // By channel, less the half buffers that are silent throughout.
    std::vector<std::string> recorded;
    std::mutex recorded_mutex;
};

// Keeps the driver's library, and so its state, until the test ends.
inline test_asio_state& load_test_asio_driver() {
    auto* get_state = reinterpret_cast<void*>(GetProcAddress(LoadLibraryW(L"test_asio_driver.dll"), "get_state"));
    return *reinterpret_cast<test_asio_state* (*)()>(get_state)();
}
