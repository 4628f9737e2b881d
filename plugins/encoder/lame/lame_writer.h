// MP3 through LAME at a constant bit rate. A file starts with an information frame that tells players the encoder's
// delay and padding, so that they play exactly the samples that were written.
#pragma once

#include "plugins/encoder/family/bitrate_writer.h"

inline constexpr int lame_kbps[] = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
inline const bitrate_table lame_bitrates(L"lame %s encoder", lame_kbps, 8);

class lame_writer final : public bitrate_writer {
public:
    lame_writer();

private:
    // MPEG-1 rates take every bit rate of the table; the lower rates of MPEG-2 and 2.5 those up to 160 kbit/s.
    std::unique_ptr<frame_encoder> start(const audio_format& format, encoded_output& out) override;
};
