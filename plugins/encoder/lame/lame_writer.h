// MP3 through LAME at a constant bit rate. A file starts with an information frame that tells players the encoder's
// delay and padding, so that they play exactly the samples that were written.
#pragma once

#include "plugins/encoder/family/family_writer.h"
#include "plugins/encoder/family/use_settings.h"

inline constexpr int lame_kbps[] = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
inline constexpr int lame_default_index = 8;
inline const use_settings lame_settings(L"lame %s encoder", {{L"bitrate", lame_default_index}});

class lame_writer final : public family_writer {
public:
    lame_writer();

private:
    void read_settings(writer_use use) override;
    // MPEG-1 rates take every bit rate of the table; the lower rates of MPEG-2 and 2.5 those up to 160 kbit/s.
    std::unique_ptr<frame_encoder> start(const audio_format& format, encoded_output& out) override;

    int bitrate_index_ = lame_default_index;
};
