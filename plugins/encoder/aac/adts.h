// Frames of raw AAC as an ADTS stream, which needs no header of its own and can be joined at any frame.
#pragma once

#include "plugins/encoder/family/encoded_output.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
}

class adts_framer {
public:
    // Empty for a rate that ADTS cannot name. `profile` is libavcodec's; MPEG-2 marks the stream as such.
    static std::optional<adts_framer> create(const AVCodecContext& encoder, bool mpeg2);

    // Each frame gets its header; a layout without an ADTS code gets its program configuration in every frame too, so
    // that a listener may start at any frame.
    void deliver(std::span<const std::uint8_t> frame, encoded_output& out);

private:
    std::uint8_t header_[7] = {};
    std::vector<std::uint8_t> configuration_;
    std::vector<std::uint8_t> buffer_;
};
