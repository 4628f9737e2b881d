/*
 * Turns a stream of frames into an index of frame ends and a total duration, then cuts time ranges
 * by copying the frames between two of those ends. The walker does the parsing for both passes: it
 * asks the format's frame_at about each candidate header and hands out frame bytes and finished
 * frames. get_length and extract build the index themselves, so after open either may be called
 * first. Both passes move the one stream that open was given.
 */
#include "track/frame_extractor.h"

#include "contracts/stream.h"

#include <algorithm>
#include <cmath>

// Follows the frames through blocks of the stream. A header that a block cuts short is kept for the next block, and so
// is the part of a frame that the next block holds.
class frame_extractor::walker {
public:
    walker(const frame_extractor& format, std::int64_t position) : format_(format), position_(position) {}

    // `on_bytes(span)` gets the bytes of frames; `on_frame(frame, end offset)` each frame that is complete.
    template <class Bytes, class Frame>
    void feed(std::span<const std::uint8_t> block, Bytes&& on_bytes, Frame&& on_frame) {
        // position_ still stands at the first carried byte, so the joined block continues from
        // there. The swap keeps the bytes that block now views apart from carried_, which may be
        // refilled below.
        if (!carried_.empty()) {
            carried_.insert(carried_.end(), block.begin(), block.end());
            joined_.swap(carried_);
            carried_.clear();
            block = joined_;
        }
        std::size_t at = 0;
        while (at < block.size()) {
            if (frame_left_ > 0) {
                auto taken = std::size_t(std::min<std::int64_t>(frame_left_, std::int64_t(block.size() - at)));
                on_bytes(block.subspan(at, taken));
                at += taken;
                position_ += std::int64_t(taken);
                if ((frame_left_ -= std::int64_t(taken)) == 0)
                    on_frame(frame_, position_);
            } else if (block.size() - at < format_.header_bytes_) {
                carried_.assign(block.begin() + std::ptrdiff_t(at), block.end());
                break;
            } else if (auto frame = format_.frame_at(block.data() + at)) {
                // Nothing is consumed yet: the length includes the header, so the next pass hands
                // the header on with the frame.
                frame_ = *frame;
                frame_left_ = frame->length;
            } else {
                ++at;
                ++position_;
            }
        }
    }

private:
    const frame_extractor& format_;
    std::int64_t position_;
    std::vector<std::uint8_t> carried_, joined_;
    std::int64_t frame_left_ = 0;
    audio_frame frame_{};
};

namespace {

constexpr int index_block = 2048, copy_block = 1024;

} // namespace

void frame_extractor::open(stream* source) {
    source_ = source;
    opened_at_ = source->tell();
}

double frame_extractor::get_length() {
    build_index();
    return duration_;
}

void frame_extractor::build_index() {
    if (indexed_ || !source_)
        return;
    // Set before reading, so a stream without frames is not searched again on each call.
    indexed_ = true;
    const std::int64_t kept = source_->tell();
    const std::int64_t first = first_frame_offset();
    source_->seek(first, SEEK_SET);
    walker frames(*this, first);
    std::uint8_t block[index_block];
    for (int got; (got = source_->read(block, index_block)) > 0;)
        frames.feed(
            std::span(block, std::size_t(got)), [](auto) {},
            [&](const audio_frame& frame, std::int64_t end) {
                // Only complete frames arrive here; one that the stream cuts short gets no entry
                // and adds no time.
                frame_ends_.push_back(end);
                duration_ += double(frame.samples) / frame.sample_rate;
                on_frame_indexed(frame);
            });
    source_->seek(kept, SEEK_SET);
}

// With 100 frames in 10 seconds, 2.5 gives entry 25, the end of the 26th frame; 10 gives 100,
// which the last line limits to 99. There must be at least one frame, which extract checks first.
std::size_t frame_extractor::entry_at(double seconds) const {
    seconds = std::clamp(seconds, 0.0, duration_);
    auto entry = std::size_t(std::floor(seconds / duration_ * double(frame_ends_.size()) + 0.5));
    return std::min(entry, frame_ends_.size() - 1);
}

bool frame_extractor::extract(std::FILE* output, double start, double end) {
    if (end != -1 && !(start < end))
        return false;
    build_index();
    if (frame_ends_.empty())
        return false;
    const std::size_t first = entry_at(start), last = entry_at(end == -1 ? get_length() : end);
    const std::int64_t from = frame_ends_[first], to = frame_ends_[last];

    // write_range_header may peek at the first frame of the range, so the stream must stand there
    // before it runs.
    source_->seek(from, SEEK_SET);
    write_range_header(output, first, last);
    if (!copy_frames(output, from, to))
        return false;
    source_->seek(opened_at_, SEEK_SET);
    return true;
}

bool frame_extractor::copy_frames(std::FILE* output, std::int64_t from, std::int64_t to) {
    source_->seek(from, SEEK_SET);
    walker frames(*this, from);
    bool written = true;
    std::uint8_t block[copy_block];
    for (std::int64_t position = from; written && position < to;) {
        // Reading stops at `to`, which is the end of a frame, so no part of the next frame is
        // written.
        int got = source_->read(block, int(std::min<std::int64_t>(copy_block, to - position)));
        if (got <= 0)
            break;
        position += got;
        frames.feed(
            std::span(block, std::size_t(got)),
            [&](std::span<const std::uint8_t> bytes) {
                written = written && std::fwrite(bytes.data(), 1, bytes.size(), output) == bytes.size();
            },
            [](const audio_frame&, std::int64_t) {});
    }
    return written;
}
