// Encodes PCM of 48000 Hz as AC-3, and wraps each frame in an IEC 61937 burst that lasts as long as its audio.
#pragma once

#include "contracts/audio_format.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

class ac3_packer {
public:
    static constexpr int rate = 48000;

    // Null when AC-3 cannot carry the format. Its sample rate is not looked at.
    static std::unique_ptr<ac3_packer> create(const audio_format& format, int bitrate_kbps);

    // The bursts that the audio completes, as 16-bit stereo words; valid until the next call.
    std::span<const std::byte> pack(std::span<const std::byte> pcm);
    // Audio that waits for the rest of its frame.
    int frames_waiting() const { return int(pcm_.size()) / format_.channels; }
    void flush() { pcm_.clear(); }

private:
    struct codec_deleter {
        void operator()(AVCodecContext* encoder) const;
        void operator()(AVFrame* frame) const;
        void operator()(AVPacket* packet) const;
    };

    explicit ac3_packer(const audio_format& format) : format_(format) {}
    bool open_encoder(int bitrate_kbps);
    void encode_frame(const int16_t* samples);
    void append_burst(std::span<const uint8_t> frame);

    audio_format format_;
    std::unique_ptr<AVCodecContext, codec_deleter> encoder_;
    std::unique_ptr<AVFrame, codec_deleter> frame_;
    std::unique_ptr<AVPacket, codec_deleter> packet_;
    std::vector<int16_t> pcm_;
    std::vector<uint16_t> bursts_;
    bool skip_first_frame_ = true;
};
