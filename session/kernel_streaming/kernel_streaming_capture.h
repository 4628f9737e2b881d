// Captures 16-bit stereo sound at 48000 Hz from the kernel-streaming capture filter at position "capture_device", in
// packets of 400 bytes, and hands it to every capture_listener at 44100 Hz in blocks of at least 8192 bytes. Each
// captured packet also goes to a render pin of the filter at the same position, so that the speaker hears the voice
// without the delay of the normal output: silence unless the session status asks for monitoring (ks_monitor).
//
// One capture thread does all pin reading, processing, delivery and render writing; `start`, `pause`, `stop` and
// `close` only signal its events and change its priority, so any thread may call them.
#pragma once

#include "common/core/handles.h"
#include "common/core/thread.h"
#include "contracts/resampler.h"
#include "session/capture/capture_listener.h"
#include "session/capture/capture_source.h"
#include "session/kernel_streaming/ks_filter.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

inline constexpr audio_format ks_source_format{2, 48000, 16};

class kernel_streaming_capture final : public capture_source, private thread {
public:
    explicit kernel_streaming_capture(ks_system& system = ks_platform()) : system_(system) {}
    ~kernel_streaming_capture() override;
    bool open() override;
    void start() override;
    void pause() override;
    void stop() override;
    void close() override;

private:
    static constexpr int packet_count = 6;

    // The pin that plays the voice back, with its packets, which are free while their events are signalled.
    struct render_side {
        std::unique_ptr<ks_filter> filter;
        std::array<unique_handle, packet_count> events;
        std::array<ks_packet, packet_count> packets;
        // Closed first: it gives the packets back.
        std::unique_ptr<ks_pin> pin;
    };

    enum class command { quit, stop, pause, start };
    enum class state { stopped, running, paused };

    bool open_render_side();
    // Gives back the pins, filters, events and listeners, in that order.
    void release();
    int run() override;
    void signal(command which);
    void release_packets();
    void take_completed(int packet);
    void resubmit(int packet);
    void process(int packet);
    void monitor();

    ks_system& system_;
    bool open_ = false;
    std::atomic<bool> closing_ = false;

    std::unique_ptr<ks_filter> capture_filter_;
    std::array<unique_handle, packet_count> capture_events_;
    std::array<ks_packet, packet_count> capture_packets_;
    std::unique_ptr<ks_pin> capture_pin_;
    std::unique_ptr<render_side> render_;
    std::array<unique_handle, 4> commands_;
    std::vector<component_ptr<capture_listener>> listeners_;

    // The capture thread's own.
    component_ptr<resampler> resampler_;
    state state_ = state::stopped;
    // The packets in the order of their submission, and which of them the pin has completed: several may complete
    // at once, and their sound is taken in the order in which it was captured.
    std::deque<int> submitted_;
    std::array<bool, packet_count> completed_{};
    std::vector<std::byte> voice_;
    std::vector<std::byte> resample_;
    std::vector<std::byte> delivery_;
};
