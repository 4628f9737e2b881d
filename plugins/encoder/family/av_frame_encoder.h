// A frame_encoder on one of libavcodec's audio encoders. It takes the channels in the order of WAVE files and
// declares that order to the encoder, which puts them in its format's own.
#pragma once

#include "contracts/audio_format.h"
#include "plugins/encoder/family/frame_encoder.h"
#include "shared/ffmpeg/av_handles.h"

#include <functional>
#include <memory>

struct av_encoder_settings {
    AVCodecID codec;
    std::int64_t bit_rate = 0; // bit/s
    int profile = FF_PROFILE_UNKNOWN;
    // Set for a quality in place of a bit rate, in the encoder's own scale.
    int global_quality = 0;
    int cutoff = 0; // Hz; 0 leaves the encoder's choice
    // For what libavcodec marks as experimental, such as AAC's long-term prediction.
    bool experimental = false;
    // Private options of the encoder, such as {"aac_ms", "0"}.
    std::vector<std::pair<const char*, const char*>> options;
};

class av_frame_encoder : public frame_encoder {
public:
    // Takes each packet; by default its bytes are delivered as they are.
    using packet_handler = std::function<void(const AVPacket& packet, encoded_output& out)>;

    // Null when the encoder refuses the format or the settings.
    static std::unique_ptr<av_frame_encoder> open(const audio_format& format, const av_encoder_settings& settings,
                                                  packet_handler handler = {});

    int frame_length() const override { return context_->frame_size; }
    void encode(const float* samples, int audio_frames, encoded_output& out) override;
    void finish(encoded_output& out) override;

    const AVCodecContext& context() const { return *context_; }

private:
    av_frame_encoder() = default;
    void send(const AVFrame* frame, encoded_output& out);

    av_ptr<AVCodecContext> context_;
    av_ptr<AVFrame> frame_;
    av_ptr<AVPacket> packet_;
    packet_handler handler_;
    std::int64_t audio_frames_ = 0, sent_frames_ = 0;
};

// The speakers of a format, as the WAVE mask that its channel count implies when it names none.
std::uint64_t speaker_mask(const audio_format& format);
