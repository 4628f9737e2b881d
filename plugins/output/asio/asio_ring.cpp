/*
 * Audio is converted once, as it is pushed, into one ring per channel, and waits there until pop
 * copies it to the driver's buffers. The channels share one read position and one count of queued
 * frames, which keeps them in step. Both count frames and become bytes only through each channel's
 * own sample width.
 */
#include "plugins/output/asio/asio_ring.h"

#include "shared/output/ring_parts.h"

#include <cstring>

asio_ring::asio_ring(const audio_format& source, const std::vector<sample_converter>& converters, int frames)
    : source_(source), ring_frames_(frames) {
    for (const sample_converter& converter : converters)
        channels_.push_back({converter, std::vector<std::byte>(size_t(frames) * converter.width())});
}

void asio_ring::push(const std::byte* source, int frames) {
    convert_into(read_index_ + queued_, source, frames);
    queued_ += frames;
}

void asio_ring::rewrite(const std::byte* source, int frames) {
    const int kept = std::min(frames, queued_);
    // With 100 frames offered and 30 queued, kept is 30: the first 70 source frames are skipped
    // and the 30 from read_index_ on are overwritten. The count of queued frames does not change.
    convert_into(read_index_ + queued_ - kept, source + (frames - kept) * source_.frame_size(), kept);
}

void asio_ring::convert_into(int position, const std::byte* source, int frames) {
    for (auto& [converter, samples] : channels_) {
        const int width = converter.width();
        const std::byte* from = source;
        for (std::span<std::byte> part : parts_of(samples, position * width, frames * width)) {
            const int part_frames = int(part.size()) / width;
            converter.convert(from, part_frames, part.data());
            from += part_frames * source_.frame_size();
        }
        // The source is interleaved, so the next channel's first sample lies one sample further
        // on.
        source += source_.bits / 8;
    }
}

int asio_ring::pop(std::span<const asio_buffer_info> buffers, int half, int frames) {
    const int available = std::min(frames, queued_);
    for (size_t index = 0; index < channels_.size(); ++index) {
        auto& [converter, samples] = channels_[index];
        const int width = converter.width();
        auto* to = static_cast<std::byte*>(buffers[index].halves[half]);
        for (std::span<std::byte> part : parts_of(samples, read_index_ * width, available * width))
            to = std::ranges::copy(part, to).out;
        // The copy has moved the pointer past the frames it had, so only the shortfall is zeroed.
        std::memset(to, 0, (frames - available) * width);
    }
    read_index_ = (read_index_ + available) % ring_frames_;
    queued_ -= available;
    return available;
}

void asio_ring::silence(std::span<const asio_buffer_info> buffers, int frames) const {
    for (size_t index = 0; index < channels_.size(); ++index)
        for (void* half : buffers[index].halves)
            std::memset(half, 0, frames * channels_[index].converter.width());
}
