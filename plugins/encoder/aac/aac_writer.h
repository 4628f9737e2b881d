// AAC in ADTS frames, through libavcodec's encoder: a quality or a bit rate per channel, the object type, the
// bandwidth, mid/side coding and temporal noise shaping come from the settings.
#pragma once

#include "plugins/encoder/family/family_writer.h"

#include <vector>

class aac_writer final : public family_writer {
public:
    aac_writer();

private:
    void read_settings(writer_use use) override;
    std::unique_ptr<frame_encoder> start(const audio_format& format, encoded_output& out) override;

    std::vector<int> settings_;
};
