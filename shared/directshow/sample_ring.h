// Carries blocks from one thread to another through two slots, whose memory is reused. Once closed it stays closed.
#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

class sample_ring {
public:
    struct entry {
        // None marks the end of the stream.
        std::vector<std::byte> bytes;
        int64_t start = 0;
        int64_t stop = 0;
    };

    // Both are false when the time runs out or the ring is closed.
    bool put(std::span<const std::byte> bytes, int64_t start, int64_t stop, std::chrono::milliseconds patience);
    bool wait_until_empty(std::chrono::milliseconds patience);

    // Waits for the oldest entry, which keeps its slot until `pop`. Null when the ring is closed.
    const entry* front();
    void pop();

    void close();

private:
    static constexpr size_t slot_count = 2;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::array<entry, slot_count> slots_;
    size_t first_ = 0;
    size_t filled_ = 0;
    bool closed_ = false;
};
