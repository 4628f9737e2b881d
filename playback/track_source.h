// The stream and the decoder of the track that a session is reading.
#pragma once

#include "contracts/input.h"
#include "contracts/list_info.h"
#include "contracts/play_callback.h"
#include "contracts/stream.h"
#include "playback/audio_block.h"
#include "playback/session_options.h"

#include <optional>
#include <vector>

class track_source {
public:
    // What went wrong, if anything.
    std::optional<play_error> open(const list_info& track, bool main_player, const track_options& options);
    void close();
    bool is_open() const { return input_ != nullptr; }

    // Empty while a network source has nothing yet, and after the end. Valid until the next block is asked for.
    audio_block read();
    // A block of silence of at most that size, valid as long.
    audio_block silence(std::int64_t bytes);
    void seek(double seconds);

    // The format of the latest block.
    const format_info& format() const { return format_; }
    bool has_ended() const { return ended_; }
    bool can_seek() const { return stream_->can_seek(); }
    bool is_buffering() const { return input_->is_buffering(); }

private:
    bool refresh_format();
    audio_block whole_block();

    component_ptr<stream> stream_;
    component_ptr<input> input_; // reads stream_, so it goes first
    format_info format_{audio_format()};
    std::vector<std::byte> buffer_;
    bool ended_ = false;
};
