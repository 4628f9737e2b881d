// Decodes the AAC of an MP4 file's first audio track, without the encoder's delay and padding.
#pragma once

#include "plugins/input/aac/faad_decoder.h"
#include "shared/ffmpeg/av_demuxer.h"

class mp4_reader final : public aac_reader {
public:
    bool open(const decoder_request& request) override;
    // For a tag, before `open`: the format comes from the track's configuration, which is decoded only where the
    // stream itself may change it, and the length from the container.
    void describe_from_header() { for_description_ = true; }
    bool decode(pcm_queue& out) override;
    std::optional<std::int64_t> seek(std::int64_t frame) override;

    const av_demuxer& demuxer() const { return demuxer_; }
    const mp4AudioSpecificConfig& configuration() const { return configuration_; }

private:
    // Returns where the packet ends, in the track's time base.
    std::optional<std::int64_t> restart_decoder();
    bool configuration_describes();
    void take_length(std::int64_t first_end);
    bool decode_packet();
    std::span<const float> wanted_samples(const AVPacket& packet);
    std::int64_t frames_in(std::int64_t track_time) const;

    av_demuxer demuxer_;
    faad_decoder faad_;
    mp4AudioSpecificConfig configuration_{};
    std::int64_t origin_ = 0; // the end of the first packet, which yields no samples
    std::span<const float> samples_;
    bool holds_frame_ = false;
    bool at_start_ = true;
    bool for_description_ = false;
};
