// The thread that sums the session's FIFOs block by block, applies the recording's fades and silence trim and encodes
// the sum. It runs at the highest priority from `start` to `stop` of the session engine. Without any FIFO it makes
// faint noise, paced by the clock, so that a recording lasts as long as the session ran unpaused. The output buffer
// and the fades are touched under the engine lock; the lock is never held while the thread waits.
#pragma once

#include "common/core/handles.h"
#include "common/core/thread.h"
#include "session/silence_filter.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

class cast_session;
class writer;

struct mixing_options {
    // For a broadcast: where the encoded bytes go, at the pace of real time, from a sending thread of its own.
    cast_session* cast = nullptr;
    int fade_ms = 0;       // in at the start, out at the end
    int pause_fade_ms = 0; // out on pause, in on resume
    std::unique_ptr<silence_filter> silence;
    // When the recording began, which may be before the thread starts: its clock counts from there. Unset, it counts
    // from the thread's start.
    std::chrono::steady_clock::time_point began{};
};

class mixing_thread : public thread {
public:
    mixing_thread(writer& encoder, mixing_options options);
    ~mixing_thread() override;

    // Ends the thread, which first writes out what it holds; to a broadcast only what its server takes without waiting.
    // A recording first takes all that was due by now, which a writer that fell behind has left queued.
    // Call it without holding the engine lock.
    void finish();
    // Under the engine lock, right after the engine's paused flag changed.
    void on_pause(bool paused);

    int run() override;

private:
    // Takes what the cast writer has encoded and hands it to the cast session, which paces it.
    class sender : public thread {
    public:
        explicit sender(mixing_thread& owner) : owner_(owner) {}
        ~sender() override { wait(); }
        int run() override;

    private:
        mixing_thread& owner_;
    };

    // False when the cast session failed to send.
    bool send_encoded();

    struct ramp {
        long long frames = 0; // N: the frame at which the gain reaches 1
        long long counter = 0;
        bool active = false;
        void arm(int milliseconds);
        void apply(std::int16_t* samples, std::size_t frames_in_block);
    };

    // Takes one block from the FIFOs, or makes noise when there is none; false while one of them lacks a block or
    // while the noise would run ahead of the clock, read at `now` (seconds of the steady clock).
    bool take_block(std::vector<std::int16_t>& block, double now);
    // Mixes what the sources hold, or the noise, up to what the clock had reached at the stop; false when the encoder
    // failed.
    bool catch_up(std::vector<std::int16_t>& block);
    // False when the encoder failed.
    bool mix(const std::vector<std::int16_t>& block);
    bool write_buffered(std::size_t keep);
    void fade_out_tail(std::size_t bytes);
    void write_remainder();

    writer& encoder_;
    mixing_options options_;
    std::size_t prebuffer_ = 0;
    ramp fade_in_, pause_fade_in_;
    std::vector<std::byte> buffer_;
    std::atomic<bool> stop_ = false;
    std::atomic<double> stopped_at_ = 0;
    std::atomic<bool> send_failed_ = false;
    unique_handle wake_;
    unique_handle send_event_;
    // The writer is used by the mixing thread and the sender; it takes one at a time.
    std::mutex writer_lock_;
    std::vector<char> encoded_;
    sender sender_{*this};
    unsigned random_ = 1;

    double clock_start_ = 0;
    double paused_seconds_ = 0;
    double pause_began_ = -1;
    long long frames_made_ = 0;
};
