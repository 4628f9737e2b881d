// The audio on its way to an ASIO driver: a ring for each channel, already in that channel's sample type, so that the
// driver's callback only copies. Its owner guards it with a lock.
#pragma once

#include "plugins/output/asio/asio_driver.h"
#include "plugins/output/asio/sample_converter.h"

#include <span>
#include <vector>

class asio_ring {
public:
    asio_ring() = default;
    asio_ring(const audio_format& source, const std::vector<sample_converter>& converters, int frames);

    int queued() const { return queued_; }
    int free_frames() const { return ring_frames_ - queued_; }
    void clear() { read_index_ = queued_ = 0; }

    // Takes interleaved source frames, no more than are free.
    void push(const std::byte* source, int frames);
    // Puts the newest of `frames` source frames in place of the newest queued, as far as there are any.
    void rewrite(const std::byte* source, int frames);
    // Fills one half of each buffer with `frames` frames, silent ones when the ring runs out. Answers how many it had.
    int pop(std::span<const asio_buffer_info> buffers, int half, int frames);
    void silence(std::span<const asio_buffer_info> buffers, int frames) const;

private:
    // Converts `frames` source frames into the ring from the frame at `position` on.
    void convert_into(int position, const std::byte* source, int frames);

    struct asio_channel {
        sample_converter converter;
        std::vector<std::byte> samples;
    };

    audio_format source_;
    std::vector<asio_channel> channels_;
    int ring_frames_ = 0;
    int read_index_ = 0;
    int queued_ = 0;
};
