// MPEG audio Layer II through libavcodec, as a plain stream of frames.
#pragma once

#include "plugins/encoder/family/family_writer.h"
#include "plugins/encoder/family/use_settings.h"

inline constexpr int mp2_kbps[] = {32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384};
inline constexpr int mp2_default_index = 8;
inline const use_settings mp2_settings(L"mp2 %s encoder", {{L"bitrate", mp2_default_index}});

class mp2_writer final : public family_writer {
public:
    mp2_writer();

private:
    void read_settings(writer_use use) override;
    // MPEG-1 rates take every bit rate of the table, the half rates of MPEG-2 those up to 160 kbit/s.
    std::unique_ptr<frame_encoder> start(const audio_format& format, encoded_output& out) override;

    int bitrate_index_ = mp2_default_index;
};
