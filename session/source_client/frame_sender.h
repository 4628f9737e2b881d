// Writes an encoded stream to the source socket in runs of whole valid frames, drops the bytes between them, and adds
// the play time of every complete frame to the record's sent_time. One per connection, used by its sending thread.
#pragma once

#include "session/source_client/format_sender.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct frame_header {
    int length = 0; // bytes, header included
    int samples = 0;
    int rate = 0;
};

class frame_sender : public format_sender {
public:
    int send(source_client& client, const std::uint8_t* bytes, std::size_t length) override;

protected:
    explicit frame_sender(std::size_t header_window) : window_(header_window) {}
    // A valid header at `bytes`, which holds at least the header window.
    virtual std::optional<frame_header> parse(const std::uint8_t* bytes) const = 0;

private:
    std::size_t window_;
    std::size_t frame_left_ = 0;
    frame_header last_{};
    std::vector<std::uint8_t> bridge_;
};

// The sender of MPEG audio, ADTS or AC-3 frames, or null for another format.
std::unique_ptr<frame_sender> create_frame_sender(int format);

// Exposed for the tests of the frame arithmetic.
std::optional<frame_header> parse_mpeg_audio(const std::uint8_t* bytes);
std::optional<frame_header> parse_adts(const std::uint8_t* bytes);
