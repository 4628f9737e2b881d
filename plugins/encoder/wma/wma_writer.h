// WMA 2 in an ASF file, through libavcodec's encoder and libavformat's muxer. The tags go into the file's header as
// Windows Media attributes before the first packet, so nothing is copied when the file is closed. No broadcasts.
#pragma once

#include "plugins/encoder/family/family_writer.h"

class wma_writer final : public family_writer {
public:
    wma_writer();

    bool open(writer_use use, const wchar_t* path_without_extension, tag* source_tag) override;

private:
    void read_settings(writer_use use) override;
    // One or two channels, up to 48000 Hz.
    std::unique_ptr<frame_encoder> start(const audio_format& format, encoded_output& out) override;

    int profile_ = 0;
    tag* fields_ = nullptr;
};
