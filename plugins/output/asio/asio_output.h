// Plays through an ASIO driver, at the source's rate or resampled to a chosen one. A write takes its whole block, and
// waits for room in the device's ring. Volume and mute apply from the next write on. A rewrite reaches what the ring
// and the audio written during a pause hold, but not what a resampler holds, so it does nothing while resampling.
#pragma once

#include "plugins/output/asio/asio_settings.h"
#include "plugins/output/asio/asio_worker.h"
#include "shared/output/device_output.h"

class asio_output : public device_output {
public:
    asio_output();

    bool open() override;
    int write(const audio_format* format, const void* data, int bytes) override;
    void flush() override;
    void pause(bool paused) override;
    bool is_drained() override;
    void close() override;
    int get_latency() override;
    void rewrite(const void* data, int bytes) override;

private:
    int device_rate_for(const asio_values& settings) const;
    bool select_resampler(const asio_values& settings);
    bool push_pending();

    std::unique_ptr<asio_worker> worker_; // null while closed
    output_resampler resampler_;
    int device_rate_ = 0;
    bool paused_ = false;
    bool resampling_ = false;
    // At the device's rate: what was written during a pause, or the start of a frame.
    std::vector<std::byte> pending_;
    std::vector<std::byte> levelled_;
};
