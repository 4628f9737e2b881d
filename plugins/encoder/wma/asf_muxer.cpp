#include "plugins/encoder/wma/asf_muxer.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int io_buffer_size = 32768;

int write_bytes(void* opaque, uint8_t* bytes, int size) {
    auto& out = *static_cast<encoded_output*>(opaque);
    out.deliver(bytes, size);
    return out.failed() ? AVERROR(ENOSPC) : size;
}

int64_t seek_bytes(void* opaque, int64_t offset, int whence) {
    auto& out = *static_cast<encoded_output*>(opaque);
    if (whence == SEEK_CUR)
        offset += out.position();
    else if (whence != SEEK_SET)
        return -1;
    return out.seek(offset) ? offset : -1;
}

// The muxer's generic names for the attributes that stand in the header's content description.
const std::map<std::string, std::string> described = {
    {"Title", "title"}, {"Author", "author"}, {"Description", "comment"}};

} // namespace

std::unique_ptr<asf_muxer> asf_muxer::open(const audio_format& format, const av_encoder_settings& settings,
                                           const std::map<std::string, std::string>& attributes, encoded_output& out) {
    std::unique_ptr<asf_muxer> muxer(new asf_muxer(out));
    asf_muxer* self = muxer.get();
    muxer->encoder_ = av_frame_encoder::open(
        format, settings, [self](const AVPacket& packet, encoded_output& to) { self->write(packet, to); });
    muxer->packet_.reset(av_packet_alloc());
    if (!muxer->encoder_ || !muxer->packet_ ||
        avformat_alloc_output_context2(&muxer->file_, nullptr, "asf", nullptr) < 0)
        return nullptr;
    auto* buffer = static_cast<unsigned char*>(av_malloc(io_buffer_size));
    muxer->io_ = buffer ? avio_alloc_context(buffer, io_buffer_size, 1, &out, nullptr, write_bytes,
                                             out.seekable() ? seek_bytes : nullptr)
                        : nullptr;
    if (!muxer->io_) {
        av_free(buffer);
        return nullptr;
    }
    muxer->file_->pb = muxer->io_;
    AVStream* stream = avformat_new_stream(muxer->file_, nullptr);
    if (!stream || avcodec_parameters_from_context(stream->codecpar, &muxer->encoder_->context()) < 0)
        return nullptr;
    stream->time_base = muxer->encoder_->context().time_base;
    // The frame that goes before the audio is presented before 0, which the header's preroll leaves room for; shifted
    // to 0 instead, it would make every packet and the file a frame longer.
    muxer->file_->avoid_negative_ts = AVFMT_AVOID_NEG_TS_DISABLED;
    for (const auto& [name, value] : attributes)
        if (!value.empty()) {
            auto generic = described.find(name);
            av_dict_set(&muxer->file_->metadata, generic != described.end() ? generic->second.c_str() : name.c_str(),
                        value.c_str(), 0);
        }
    if (avformat_write_header(muxer->file_, nullptr) < 0 || out.failed())
        return nullptr;
    // A decoder gives nothing for the first frame, and the encoder fills it with audio: silence goes first.
    const std::vector<float> silence(std::size_t(muxer->frame_length()) * format.channels);
    muxer->encode(silence.data(), 0, out);
    return out.failed() ? nullptr : std::move(muxer);
}

asf_muxer::~asf_muxer() {
    if (io_) {
        av_freep(&io_->buffer);
        avio_context_free(&io_);
    }
    avformat_free_context(file_);
}

void asf_muxer::encode(const float* samples, int audio_frames, encoded_output& out) {
    audio_frames_ += audio_frames;
    encoder_->encode(samples, audio_frames, out);
}

void asf_muxer::finish(encoded_output& out) {
    // The frames overlap: the last one is complete only with the next.
    encode(std::vector<float>(std::size_t(frame_length()) * encoder_->context().ch_layout.nb_channels).data(), 0, out);
    encoder_->finish(out);
    if (av_write_trailer(file_) < 0)
        out.fail();
    avio_flush(io_);
}

void asf_muxer::write(const AVPacket& packet, encoded_output& out) {
    if (av_packet_ref(packet_.get(), &packet) < 0)
        return out.fail();
    packet_->stream_index = 0;
    const AVRational file_time = file_->streams[0]->time_base;
    av_packet_rescale_ts(packet_.get(), encoder_->context().time_base, file_time);
    // The header gives the file the length of its packets: the padding of the last frame, and the frame that completes
    // it, take (almost) no time, so that the file lasts as long as its audio. A packet of no length would be given a
    // frame's length by the muxer.
    const std::int64_t audio_end = av_rescale_q(audio_frames_, encoder_->context().time_base, file_time);
    packet_->duration =
        std::clamp<std::int64_t>(audio_end - packet_->pts, 1, std::max<std::int64_t>(packet_->duration, 1));
    if (av_write_frame(file_, packet_.get()) < 0)
        out.fail();
    av_packet_unref(packet_.get());
}
