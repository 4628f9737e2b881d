// AC-3 of one to six channels through libavcodec, as a plain stream of sync frames.
#pragma once

#include "plugins/encoder/family/bitrate_writer.h"

inline constexpr int ac3_kbps[] = {32,  40,  48,  56,  64,  80,  96,  112, 128, 160,
                                   192, 224, 256, 320, 384, 448, 512, 576, 640};
inline const bitrate_table ac3_bitrates(L"ac3 %s encoder", ac3_kbps, 10);

class ac3_writer final : public bitrate_writer {
public:
    ac3_writer();

private:
    // 48000, 44100 and 32000 Hz, and these halved or quartered, which take only the rates up to 320 and 160 kbit/s.
    std::unique_ptr<frame_encoder> start(const audio_format& format, encoded_output& out) override;
};
