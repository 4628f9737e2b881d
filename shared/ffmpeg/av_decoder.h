// Decodes the first audio track of a container with libavformat and libavcodec.
#pragma once

#include "shared/decoding/decoder.h"
#include "shared/ffmpeg/av_demuxer.h"

class av_decoder : public decoder {
public:
    // See av_demuxer::open.
    explicit av_decoder(const char* formats) : formats_(formats) {}

    bool open(const decoder_request& request) override;
    bool decode(pcm_queue& out) override;
    std::optional<std::int64_t> seek(std::int64_t frame) override;

    const av_demuxer& demuxer() const { return demuxer_; }
    // For a tag, before `open`: the format, length and fields come from the start of the data.
    void describe_from_start() {
        demuxer_.probe_no_further_than(start_probe_size);
        for_description_ = true;
    }
    // The same, where the PCM of a WAV file may hold frames of another format further on than the start: libavformat
    // then searches as far as it does when the file is played.
    void describe_as_played() { for_description_ = true; }

private:
    // Several DTS frames at a CD's rate, a few of which in a row libavformat's search of a WAV file's PCM needs.
    static constexpr std::int64_t start_probe_size = 16 << 10;

    bool describe_from_header(const decoder_request& request);
    bool finish_open(const decoder_request& request);
    bool restart_codec();
    bool receive_frame();
    void take_format(const AVChannelLayout& layout, int samplerate);
    bool append_frame(pcm_queue& out);

    const char* formats_;
    av_demuxer demuxer_;
    av_ptr<AVCodecContext> codec_;
    av_ptr<AVFrame> frame_;
    bool holds_frame_ = false; // decoded by a seek, to learn where it has landed
    bool for_description_ = false;
    std::vector<float> floats_;
    std::vector<std::int16_t> shorts_;
    std::vector<std::int32_t> longs_;
};
