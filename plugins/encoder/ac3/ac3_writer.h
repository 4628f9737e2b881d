// AC-3 of one to six channels through libavcodec, as a plain stream of sync frames.
#pragma once

#include "plugins/encoder/family/family_writer.h"
#include "plugins/encoder/family/use_settings.h"

inline constexpr int ac3_kbps[] = {32,  40,  48,  56,  64,  80,  96,  112, 128, 160,
                                   192, 224, 256, 320, 384, 448, 512, 576, 640};
inline constexpr int ac3_default_index = 10;
inline const use_settings ac3_settings(L"ac3 %s encoder", {{L"bitrate", ac3_default_index}});

class ac3_writer final : public family_writer {
public:
    ac3_writer();

private:
    void read_settings(writer_use use) override;
    // 48000, 44100 and 32000 Hz, and these halved or quartered, which take only the rates up to 320 and 160 kbit/s.
    std::unique_ptr<frame_encoder> start(const audio_format& format, encoded_output& out) override;

    int bitrate_index_ = ac3_default_index;
};
