// FFmpeg's headers, and owners for what it allocates.
#pragma once

#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

// FFmpeg's free functions null the pointer they are handed, which here is just the parameter's
// copy.
struct av_deleter {
    void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
    void operator()(AVFormatContext* file) const { avformat_close_input(&file); }
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
    void operator()(AVIOContext* io) const {
        // libavformat may have replaced the buffer, so it is freed through the context, and first,
        // as avio_context_free leaves it alone.
        av_freep(&io->buffer);
        avio_context_free(&io);
    }
};

template <class Object>
using av_ptr = std::unique_ptr<Object, av_deleter>;
