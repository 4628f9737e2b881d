// Packets of one audio encoder into an ASF file through libavformat, with a header that it fills in at the end.
#pragma once

#include "plugins/encoder/family/av_frame_encoder.h"

#include <map>
#include <string>

class asf_muxer final : public frame_encoder {
public:
    // `attributes` by their Windows Media names ("Title", "WM/AlbumTitle"); empty values are left out.
    static std::unique_ptr<asf_muxer> open(const audio_format& format, const av_encoder_settings& settings,
                                           const std::map<std::string, std::string>& attributes, encoded_output& out);
    ~asf_muxer() override;

    int frame_length() const override { return encoder_->frame_length(); }
    void encode(const float* samples, int audio_frames, encoded_output& out) override;
    void finish(encoded_output& out) override;

private:
    explicit asf_muxer(encoded_output& out) : out_(out) {}
    void write(const AVPacket& packet, encoded_output& out);

    encoded_output& out_;
    std::unique_ptr<av_frame_encoder> encoder_;
    AVFormatContext* file_ = nullptr;
    AVIOContext* io_ = nullptr;
    av_ptr<AVPacket> packet_;
    std::int64_t audio_frames_ = 0; // sample frames of audio given so far, less the padding
};
