/*
 * Turns PCM into AC-3 bursts in three stages: pack converts the input to 16 bits and gathers it in
 * pcm_, encode_frame gives each full frame to the encoder, and append_burst wraps what comes out.
 * Audio short of a frame stays in pcm_ for the next call. Objects come from create, which hands
 * one out only after its encoder has opened, so the later stages use the codec objects unchecked.
 */
#include "plugins/output/spdif/ac3_packer.h"

#include "common/audio/dsp.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <utility>

namespace {

constexpr int frame_length = 1536; // sample frames
// Two 16-bit words for each stereo sample frame: 3072 words, or 6144 bytes, for 32 ms at 48000 Hz.
constexpr size_t burst_words = 2 * frame_length;

// By channel count. The encoder takes the channels in the order of WAVE files, and puts them in AC-3's own.
constexpr uint64_t layouts[] = {AV_CH_LAYOUT_MONO, AV_CH_LAYOUT_STEREO,  AV_CH_LAYOUT_SURROUND,
                                AV_CH_LAYOUT_2_2,  AV_CH_LAYOUT_5POINT0, AV_CH_LAYOUT_5POINT1};

} // namespace

void ac3_packer::codec_deleter::operator()(AVCodecContext* encoder) const {
    avcodec_free_context(&encoder);
}

void ac3_packer::codec_deleter::operator()(AVFrame* frame) const {
    av_frame_free(&frame);
}

void ac3_packer::codec_deleter::operator()(AVPacket* packet) const {
    av_packet_free(&packet);
}

std::unique_ptr<ac3_packer> ac3_packer::create(const audio_format& format, int bitrate_kbps) {
    if (format.channels < 1 || format.channels > std::ssize(layouts) || sample_index_of(format) == sample_none)
        return nullptr;
    std::unique_ptr<ac3_packer> packer(new ac3_packer(format));
    return packer->open_encoder(bitrate_kbps) ? std::move(packer) : nullptr;
}

std::span<const std::byte> ac3_packer::pack(std::span<const std::byte> pcm) {
    bursts_.clear();
    dsp::append_as_16(sample_index_of(format_), pcm.data(), int(pcm.size()), pcm_);
    const size_t frame_samples = frame_length * format_.channels;
    size_t used = 0;
    // With six channels a frame is 9216 samples, so 10000 held samples give one frame and leave
    // 784 waiting.
    for (; pcm_.size() - used >= frame_samples; used += frame_samples)
        encode_frame(&pcm_[used]);
    pcm_.erase(pcm_.begin(), pcm_.begin() + used);
    return std::as_bytes(std::span(bursts_));
}

bool ac3_packer::open_encoder(int bitrate_kbps) {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AC3);
    encoder_.reset(avcodec_alloc_context3(codec));
    frame_.reset(av_frame_alloc());
    packet_.reset(av_packet_alloc());
    if (!codec || !encoder_ || !frame_ || !packet_)
        return false;

    encoder_->sample_fmt = AV_SAMPLE_FMT_FLTP;
    encoder_->sample_rate = rate;
    encoder_->bit_rate = bitrate_kbps * 1000;
    av_channel_layout_from_mask(&encoder_->ch_layout, layouts[format_.channels - 1]);
    frame_->format = encoder_->sample_fmt;
    frame_->nb_samples = frame_length;
    av_channel_layout_copy(&frame_->ch_layout, &encoder_->ch_layout);
    return avcodec_open2(encoder_.get(), codec, nullptr) == 0 && av_frame_get_buffer(frame_.get(), 0) == 0;
}

void ac3_packer::encode_frame(const int16_t* samples) {
    // The encoder may still hold a reference to the samples of the frame before, which must not
    // change under it.
    if (av_frame_make_writable(frame_.get()) < 0)
        return;
    for (int channel = 0; channel < format_.channels; ++channel) {
        auto* plane = reinterpret_cast<float*>(frame_->data[channel]);
        for (int i = 0; i < frame_length; ++i)
            plane[i] = samples[i * format_.channels + channel] / 32768.0f;
    }
    if (avcodec_send_frame(encoder_.get(), frame_.get()) < 0)
        return;
    // The first packet of the encoder's life is dropped; a flush does not bring the skip back.
    while (avcodec_receive_packet(encoder_.get(), packet_.get()) == 0)
        if (!std::exchange(skip_first_frame_, false))
            append_burst({packet_->data, size_t(packet_->size)});
}

// The longest AC-3 frame fills less than half of a burst.
void ac3_packer::append_burst(std::span<const uint8_t> frame) {
    constexpr uint16_t first_sync_word = 0xF872, second_sync_word = 0x4E1F, data_type_ac3 = 1;
    const size_t end = bursts_.size() + burst_words;
    // The fourth word is the payload's length in bits: a frame of 1792 bytes gives 14336.
    bursts_.insert(bursts_.end(), {first_sync_word, second_sync_word, data_type_ac3, uint16_t(frame.size() * 8)});
    // AC-3 is a big-endian byte stream, so the earlier byte goes into the high half: 0x0B, 0x77
    // becomes 0x0B77.
    for (size_t i = 0; i + 1 < frame.size(); i += 2)
        bursts_.push_back(frame[i] << 8 | frame[i + 1]);
    // Zeros fill the rest, so that the burst plays exactly as long as the audio it encodes.
    bursts_.resize(end);
}
