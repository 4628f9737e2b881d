// Sends up to 5.1 channels to a receiver as AC-3, through waveOut. A write takes its whole block, and waits for room in
// the device's queue. Volume and mute apply from the next write on.
#pragma once

#include "plugins/output/spdif/ac3_packer.h"
#include "shared/output/output_resampler.h"
#include "shared/output/wave_queue_output.h"

class spdif_output : public wave_queue_output {
public:
    spdif_output();
    ~spdif_output() override { close(); }

    bool open() override;
    int write(const audio_format* format, const void* data, int bytes) override;
    void flush() override;
    void close() override;
    int get_latency() override;

private:
    bool select_resampler();
    bool send(std::span<const std::byte> bursts);

    // Null while the output is closed, as the queue is; while it is open it holds the library's mutex.
    std::unique_ptr<ac3_packer> packer_;
    output_resampler resampler_;
    std::vector<std::byte> levelled_;
};
