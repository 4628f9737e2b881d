// Captures from waveIn device "capture_device" in 16-bit stereo at 44100 Hz, with the device's notifications and the
// source's commands on one thread of its own. Ten buffers of 8192 bytes stay queued; listeners get blocks of 8192.
#pragma once

#include "common/core/thread.h"
#include "contracts/component.h"
#include "session/capture/capture_listener.h"
#include "session/capture/capture_source.h"

#include <windows.h>

#include <mmsystem.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <vector>

class wave_capture final : public capture_source, private thread {
public:
    ~wave_capture() override;
    bool open() override;
    void start() override;
    void pause() override;
    void stop() override;
    void close() override;

private:
    static constexpr int buffer_count = 10;
    static constexpr int buffer_bytes = 8192;

    int run() override;
    void deliver(const WAVEHDR& header);
    void start_device();
    void stop_device();
    void post(UINT message);

    std::vector<component_ptr<capture_listener>> listeners_;
    HWAVEIN device_ = nullptr;
    std::array<WAVEHDR, buffer_count> headers_{};
    std::array<std::array<char, buffer_bytes>, buffer_count> buffers_{};
    std::vector<std::byte> pending_;
    bool paused_ = false;
    bool device_running_ = false;
    std::atomic<bool> queue_ready_ = false;
    bool open_ = false;
};
