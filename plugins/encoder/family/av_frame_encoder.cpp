/*
 * Turns interleaved float frames into libavcodec packets and passes them to a handler or straight
 * to the output. open builds the context and one reusable frame, encode fills that frame and sends
 * it, and finish flushes what the codec still holds. Both go through send, which collects packets
 * until the codec has no more. Two counters, audio taken in and frames sent, give the timestamps
 * and decide how much silence finish must add.
 */
#include "plugins/encoder/family/av_frame_encoder.h"

#include <algorithm>
#include <bit>

extern "C" {
#include <libavutil/opt.h>
}

// A mask counts only if it has one bit for each channel; otherwise the channel count picks the
// layout. Six channels with mask 0 become 5.1, while seven without a matching mask give 0, which
// open refuses.
std::uint64_t speaker_mask(const audio_format& format) {
    constexpr std::uint64_t by_count[] = {AV_CH_LAYOUT_MONO, AV_CH_LAYOUT_STEREO,       AV_CH_LAYOUT_SURROUND,
                                          AV_CH_LAYOUT_QUAD, AV_CH_LAYOUT_5POINT0_BACK, AV_CH_LAYOUT_5POINT1_BACK};
    if (format.mask && std::popcount(unsigned(format.mask)) == format.channels)
        return unsigned(format.mask);
    return format.channels >= 1 && format.channels <= 6 ? by_count[format.channels - 1] : 0;
}

std::unique_ptr<av_frame_encoder> av_frame_encoder::open(const audio_format& format,
                                                         const av_encoder_settings& settings, packet_handler handler) {
    // Its messages would only reach the console of a program that has none.
    av_log_set_level(AV_LOG_QUIET);
    const AVCodec* codec = avcodec_find_encoder(settings.codec);
    const std::uint64_t mask = speaker_mask(format);
    if (!codec || !mask || !codec->sample_fmts)
        return nullptr;
    std::unique_ptr<av_frame_encoder> encoder(new av_frame_encoder);
    encoder->handler_ = std::move(handler);
    encoder->context_.reset(avcodec_alloc_context3(codec));
    encoder->frame_.reset(av_frame_alloc());
    encoder->packet_.reset(av_packet_alloc());
    AVCodecContext* context = encoder->context_.get();
    if (!context || !encoder->frame_ || !encoder->packet_)
        return nullptr;

    // The codec's first format is taken unseen; encode converts to S16 and FLTP alone and reports
    // any other as a failure.
    context->sample_fmt = codec->sample_fmts[0];
    context->sample_rate = format.samplerate;
    // One tick is one sample frame, so encode can use its running count as the timestamp.
    context->time_base = {1, format.samplerate};
    context->bit_rate = settings.bit_rate;
    context->profile = settings.profile;
    context->cutoff = settings.cutoff;
    if (settings.experimental)
        context->strict_std_compliance = FF_COMPLIANCE_EXPERIMENTAL;
    if (settings.global_quality) {
        context->flags |= AV_CODEC_FLAG_QSCALE;
        context->global_quality = settings.global_quality;
    }
    if (av_channel_layout_from_mask(&context->ch_layout, mask) < 0)
        return nullptr;
    for (const auto& [name, value] : settings.options)
        if (av_opt_set(context->priv_data, name, value, 0) < 0)
            return nullptr;
    // Callers cut the audio by frame_size, so a codec that leaves it at 0, accepting any length,
    // cannot be used here.
    if (avcodec_open2(context, codec, nullptr) < 0 || context->frame_size <= 0)
        return nullptr;

    AVFrame* frame = encoder->frame_.get();
    frame->format = context->sample_fmt;
    frame->nb_samples = context->frame_size;
    frame->sample_rate = context->sample_rate;
    if (av_channel_layout_copy(&frame->ch_layout, &context->ch_layout) < 0 || av_frame_get_buffer(frame, 0) < 0)
        return nullptr;
    return encoder;
}

void av_frame_encoder::encode(const float* samples, int audio_frames, encoded_output& out) {
    AVFrame* frame = frame_.get();
    // The codec may still hold a reference to the buffer of the previous call; writing into it
    // would change audio already handed over.
    if (av_frame_make_writable(frame) < 0)
        return out.fail();
    const int channels = context_->ch_layout.nb_channels, length = context_->frame_size;
    if (context_->sample_fmt == AV_SAMPLE_FMT_S16) {
        auto* interleaved = reinterpret_cast<int16_t*>(frame->data[0]);
        // Converting an out-of-range float to int16_t is undefined, hence the clamp. The
        // conversion drops any fraction.
        for (int i = 0; i < length * channels; ++i)
            interleaved[i] = int16_t(std::clamp(samples[i], -32768.0f, 32767.0f));
    } else if (context_->sample_fmt == AV_SAMPLE_FMT_FLTP) {
        for (int channel = 0; channel < channels; ++channel) {
            auto* plane = reinterpret_cast<float*>(frame->extended_data[channel]);
            // Float codecs expect full scale at 1.0: an input of 16384 becomes 0.5.
            for (int i = 0; i < length; ++i)
                plane[i] = samples[i * channels + channel] * (1.0f / 32768.0f);
        }
    } else {
        return out.fail();
    }
    frame->pts = sent_frames_;
    audio_frames_ += audio_frames;
    sent_frames_ += length;
    send(frame, out);
}

void av_frame_encoder::finish(encoded_output& out) {
    // An encoder that cannot be drained still holds its delay: silence pushes the last audio out.
    if (!(context_->codec->capabilities & AV_CODEC_CAP_DELAY)) {
        // The codec's output lags by initial_padding, so that many frames must follow the audio.
        // With frames of 1152, a padding of 481 and 3000 frames of audio, 3456 were sent but 3481
        // are needed: one silent frame follows. It passes 0 as audio, so the target stays put.
        const std::vector<float> silence(std::size_t(context_->frame_size) * context_->ch_layout.nb_channels);
        while (sent_frames_ < audio_frames_ + context_->initial_padding && !out.failed())
            encode(silence.data(), 0, out);
    }
    // A null frame starts draining, after which the codec takes no more input.
    send(nullptr, out);
}

void av_frame_encoder::send(const AVFrame* frame, encoded_output& out) {
    if (avcodec_send_frame(context_.get(), frame) < 0)
        return out.fail();
    int result;
    // Emptying the codec after every frame keeps the next avcodec_send_frame from being turned
    // away. EAGAIN then means that it wants input, EOF that draining is done.
    while ((result = avcodec_receive_packet(context_.get(), packet_.get())) == 0) {
        if (handler_)
            handler_(*packet_, out);
        else
            out.deliver(packet_->data, packet_->size);
        av_packet_unref(packet_.get());
    }
    if (result != AVERROR(EAGAIN) && result != AVERROR_EOF)
        out.fail();
}
