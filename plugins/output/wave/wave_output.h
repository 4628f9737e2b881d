// Plays through waveOut. It keeps a copy of what is queued at full level, so that volume and mute take effect at once;
// a fade is applied to the copy.
#pragma once

#include "shared/output/wave_queue_output.h"

class wave_output : public wave_queue_output {
public:
    wave_output();

    bool open() override;
    int write(const audio_format* format, const void* data, int bytes) override;
    void flush() override;
    void close() override;
    int get_latency() override;
    std::int64_t get_played_bytes() override;
    void fade_out(int ms) override;
    void rewrite(const void* data, int bytes) override;

private:
    void level_changed() override;
    // The same stretch in the source buffer as `playing` is in the queue's ring.
    ring_parts source_of(const ring_parts& playing);
    void render(const ring_parts& playing);

    std::vector<std::byte> source_buffer_;
};
