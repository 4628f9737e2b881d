// The four bytes with which every frame of MPEG audio begins.
#pragma once

#include "common/export.h"

#include <cstdint>
#include <optional>
#include <string_view>

enum class mpeg_version { v1, v2, v2_5 };
enum class mpeg_mode { stereo, joint_stereo, dual_channel, mono };

struct mpeg_frame {
    static constexpr std::size_t header_size = 4;

    mpeg_version version = mpeg_version::v1;
    int layer = 0;
    int bitrate = 0; // kbit/s
    int samplerate = 0;
    int samples = 0; // per channel
    int length = 0;  // bytes, with the header
    mpeg_mode mode = mpeg_mode::stereo;
    int emphasis = 0;
    bool protection_bit = false; // set when the frame has no checksum
    bool copyright = false;
    bool original = false;

    int channels() const { return mode == mpeg_mode::mono ? 1 : 2; }
    double seconds() const { return static_cast<double>(samples) / samplerate; }
};

// Nothing unless the big-endian word is the header of a frame of Layer I, II or III with a stated bitrate.
VUMO_API std::optional<mpeg_frame> parse_mpeg_frame(std::uint32_t header);
// The same for the first four of `bytes`.
VUMO_API std::optional<mpeg_frame> parse_mpeg_frame(std::string_view bytes);
