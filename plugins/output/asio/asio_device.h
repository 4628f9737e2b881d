// Talks to one ASIO driver. One device is open at a time. All operations run on the thread that opened it, but for the
// two that only look, which any thread may call while no other operation runs; the driver calls back on its own thread.
// Why an opening fails is written to standard output.
#pragma once

#include "common/core/critsec.h"
#include "common/core/handles.h"
#include "plugins/output/asio/asio_ring.h"

#include <atomic>
#include <chrono>

class asio_device {
public:
    ~asio_device() { close(); }

    bool open(const audio_format& format, int driver_index, int buffer_ms);
    void close();

    // Takes whole frames and waits until all are in the ring; not to be called while paused. False when the driver has
    // failed or has stopped asking for audio.
    bool push(std::span<const std::byte> frames);
    void set_paused(bool paused);
    void reset_ring();
    // Puts whole frames in place of the newest pushed, as far as the driver has not taken them.
    void rewrite(std::span<const std::byte> frames);

    // Pushed and not yet heard.
    int get_queued_bytes() const;
    // The driver should be running, but has not called back for seconds.
    bool is_stalled() const;

private:
    using clock = std::chrono::steady_clock;

    bool load_driver();
    bool set_up();
    bool set_sample_rate();
    std::vector<sample_converter> choose_converters();
    bool create_buffers(const std::vector<sample_converter>& converters);
    int get_free_bytes();
    bool start_if_stopped();
    void stop();

    void switch_buffers(int half);
    int32_t answer(asio_message message, int32_t value);
    static asio_callbacks callbacks_;
    static inline std::atomic<asio_device*> listening_ = nullptr;

    audio_format format_;
    int driver_index_ = 0;
    int buffer_ms_ = 0;

    com_ptr<asio_driver> driver_;
    int32_t output_channels_ = 0;
    int32_t preferred_size_ = 0; // frames in a half buffer
    int latency_frames_ = 0;
    bool post_output_ = false;
    bool running_ = false;
    std::optional<clock::time_point> pause_time_;
    std::atomic<bool> reset_request_ = false;

    // Shared with the callback. The lock is never held across a call to the driver, which may wait for the callback.
    mutable critsec lock_;
    asio_ring ring_;
    std::vector<asio_buffer_info> buffer_infos_;        // empty without buffers
    std::optional<clock::time_point> last_switch_time_; // of the last one that had audio
    clock::time_point last_sign_of_life_;
};
