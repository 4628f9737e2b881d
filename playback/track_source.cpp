/*
 * Opens a track as a stream with an input on top, and reads it in blocks of at most 4096 frames.
 * read() and silence() fill the same buffer, so a block lasts only until the next call of either.
 */
#include "playback/track_source.h"

#include "common/core/core.h"

#include <algorithm>

namespace {

constexpr int frames_per_block = 4096;

} // namespace

std::optional<play_error> track_source::open(const list_info& track, bool main_player, const track_options& options) {
    close();
    stream_ = core::create_stream(track.path.c_str(), main_player);
    if (!stream_)
        return play_error::stream;
    input_ = core::create_input(stream_.get(), &track, options.resolution, options.dither);
    if (!input_ || !refresh_format())
        return play_error::input;
    return std::nullopt;
}

void track_source::close() {
    // The input goes first, since it was created on the stream.
    input_.reset();
    stream_.reset();
    ended_ = false;
}

audio_block track_source::read() {
    if (ended_)
        return {};
    const audio_block block = whole_block();
    const int bytes = input_->read(block.data(), size_of(block));
    // A negative count marks the end; 0 is merely an empty block, and reading goes on.
    ended_ = bytes < 0;
    refresh_format();
    return block.first(std::clamp(bytes, 0, size_of(block)));
}

audio_block track_source::silence(std::int64_t bytes) {
    constexpr int unsigned_bits = 8;
    const audio_block block = whole_block();
    // Unsigned 8-bit samples rest at their midpoint, 0x80, not at 0.
    std::ranges::fill(block, std::byte(format_.bits == unsigned_bits ? 0x80 : 0));
    // Gives at most one block, so a longer gap takes repeated calls.
    return block.first(std::min<std::int64_t>(bytes, size_of(block)));
}

void track_source::seek(double seconds) {
    input_->seek(seconds);
    ended_ = false;
}

bool track_source::refresh_format() {
    format_info reported{audio_format()};
    input_->get_format(&reported);
    // A format that cannot be played leaves the last good one in place.
    if (!is_playable(reported))
        return false;
    format_ = reported;
    return true;
}

audio_block track_source::whole_block() {
    buffer_.resize(format_.frame_size() * frames_per_block);
    return buffer_;
}
