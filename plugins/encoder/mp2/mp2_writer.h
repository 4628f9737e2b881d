// MPEG audio Layer II through libavcodec, as a plain stream of frames.
#pragma once

#include "plugins/encoder/family/bitrate_writer.h"

inline constexpr int mp2_kbps[] = {32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384};
inline const bitrate_table mp2_bitrates(L"mp2 %s encoder", mp2_kbps, 8);

class mp2_writer final : public bitrate_writer {
public:
    mp2_writer();

private:
    // MPEG-1 rates take every bit rate of the table, the half rates of MPEG-2 those up to 160 kbit/s.
    std::unique_ptr<frame_encoder> start(const audio_format& format, encoded_output& out) override;
};
