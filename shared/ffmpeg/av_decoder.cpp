#include "shared/ffmpeg/av_decoder.h"

#include "common/core/byte_reader.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace {

// A lossy block depends on those before it.
constexpr double lead_in_seconds = 0.5;

// For these counts the rest of the player knows the usual speakers without a mask.
bool has_obvious_speakers(int channels) {
    return channels <= 2 || channels == 6;
}

// Where a FLAC frame begins, by the number in its header: of its first sample, or of the frame, coded like UTF-8.
std::int64_t first_sample_of_flac(const AVPacket& packet, const AVCodecParameters& codec) {
    byte_reader in(packet.data, packet.size);
    const bool counts_samples = in.u16_be() & 1;
    in.skip(2);
    const std::uint8_t lead = in.u8();
    const int length = std::min(std::countl_one(lead), 7);
    std::int64_t number = lead & 0x7F >> length;
    for (int index = 1; index < length; ++index)
        number = number << 6 | (in.u8() & 0x3F);
    const int block_size = byte_reader(codec.extradata, codec.extradata_size).u16_be();
    return counts_samples ? number : number * block_size;
}

template <class Stored, class Sample, class Convert>
std::span<const Sample> interleaved(const AVFrame& frame, std::vector<Sample>& target, Convert convert) {
    const std::size_t channels = frame.ch_layout.nb_channels;
    const std::size_t count = frame.nb_samples * channels;
    const std::size_t planes = av_sample_fmt_is_planar(AVSampleFormat(frame.format)) ? channels : 1;
    if constexpr (std::is_same_v<Stored, Sample>)
        if (planes == 1)
            return {reinterpret_cast<const Sample*>(frame.data[0]), count};

    target.resize(count);
    if (planes == 2) {
        // In this form the compiler moves several samples at once.
        auto* left = reinterpret_cast<const Stored*>(frame.data[0]);
        auto* right = reinterpret_cast<const Stored*>(frame.data[1]);
        Sample* pairs = target.data();
        for (std::size_t index = 0; index < count / 2; ++index) {
            pairs[2 * index] = Sample(convert(left[index]));
            pairs[2 * index + 1] = Sample(convert(right[index]));
        }
        return target;
    }
    for (std::size_t plane = 0; plane < planes; ++plane) {
        auto* stored = reinterpret_cast<const Stored*>(frame.extended_data[plane]);
        for (std::size_t index = plane; index < count; index += planes)
            target[index] = Sample(convert(*stored++));
    }
    return target;
}

} // namespace

bool av_decoder::open(const decoder_request& request) {
    frame_.reset(av_frame_alloc());
    const std::int64_t start = request.source.tell();
    if (!frame_ || !demuxer_.open(request.source, formats_))
        return false;
    // The PCM of a WAV file is described by its header, and its decoder opens for any format that the header gives.
    if (for_description_ && demuxer_.header_says_pcm()) {
        if (demuxer_.start_holds_pcm())
            return describe_from_header(request);
        demuxer_.close();
        if (request.source.seek(start, SEEK_SET) != 0 || !demuxer_.open(request.source, formats_))
            return false;
    }
    // A FLAC or ASF header says all that a description needs; reading on for it would decode a frame.
    const bool described = for_description_ && demuxer_.header_describes();
    if (!(described || demuxer_.complete_description()))
        return false;
    // An ASF header also gives what the WMA decoder would set up from it.
    if (described && demuxer_.container_name() == std::string_view("asf"))
        return describe_from_header(request);
    if (!restart_codec())
        return false;
    const AVCodecParameters* parameters = demuxer_.track().codecpar;
    // The FLAC decoder takes the format from the stream information, where libavformat leaves it to the frames.
    if (described) {
        take_format(codec_->ch_layout, codec_->sample_rate);
        demuxer_.time_by_header();
    } else {
        take_format(parameters->ch_layout, parameters->sample_rate);
    }
    format.bits = std::max({16, codec_->bits_per_raw_sample, av_get_exact_bits_per_sample(codec_->codec_id)});
    return finish_open(request);
}

bool av_decoder::describe_from_header(const decoder_request& request) {
    const AVCodecParameters* parameters = demuxer_.track().codecpar;
    take_format(parameters->ch_layout, parameters->sample_rate);
    format.bits = std::max({16, parameters->bits_per_raw_sample, av_get_exact_bits_per_sample(parameters->codec_id)});
    return finish_open(request);
}

bool av_decoder::finish_open(const decoder_request& request) {
    format.duration = request.source.can_seek() ? demuxer_.duration() : 0;
    format.bitrate = demuxer_.bitrate();
    return true;
}

bool av_decoder::decode(pcm_queue& out) {
    if (!std::exchange(holds_frame_, false) && !receive_frame())
        return false;
    take_format(frame_->ch_layout, frame_->sample_rate);
    return has_sane_format() && append_frame(out);
}

std::optional<std::int64_t> av_decoder::seek(std::int64_t frame) {
    const AVStream& track = demuxer_.track();
    const AVRational frame_time{1, format.samplerate};
    const std::int64_t origin = track.start_time == AV_NOPTS_VALUE ? 0 : track.start_time;
    const std::int64_t early = std::max<std::int64_t>(frame - std::int64_t(lead_in_seconds * format.samplerate), 0);
    if (!demuxer_.seek(origin + av_rescale_q(early, frame_time, track.time_base)) || !restart_codec())
        return std::nullopt;
    holds_frame_ = receive_frame();
    if (!holds_frame_ || frame_->pts == AV_NOPTS_VALUE)
        return early;
    return av_rescale_q(av_sat_sub64(frame_->pts, origin), track.time_base, frame_time);
}

// Flushing would not do: the AC-3 decoder keeps the overlap of its last block.
bool av_decoder::restart_codec() {
    const AVStream& track = demuxer_.track();
    const AVCodec* codec = avcodec_find_decoder(track.codecpar->codec_id);
    av_ptr<AVCodecContext> fresh(codec ? avcodec_alloc_context3(codec) : nullptr);
    if (!fresh || avcodec_parameters_to_context(fresh.get(), track.codecpar) < 0)
        return false;
    fresh->pkt_timebase = track.time_base;
    if (avcodec_open2(fresh.get(), codec, nullptr) < 0)
        return false;
    codec_ = std::move(fresh);
    return true;
}

// A damaged packet is passed over.
bool av_decoder::receive_frame() {
    demuxer_.search_from_here();
    for (bool drained = false;;) {
        int result = avcodec_receive_frame(codec_.get(), frame_.get());
        if (result >= 0)
            return true;
        if (result == AVERROR_EOF || drained)
            return false;
        AVPacket* packet = demuxer_.next_packet();
        drained = !packet;
        // After a seek in Ogg, libavformat's own times for FLAC can be off by several frames.
        if (packet && codec_->codec_id == AV_CODEC_ID_FLAC && demuxer_.container_name() == std::string_view("ogg"))
            packet->pts = first_sample_of_flac(*packet, *demuxer_.track().codecpar);
        avcodec_send_packet(codec_.get(), packet);
    }
}

void av_decoder::take_format(const AVChannelLayout& layout, int samplerate) {
    format.channels = layout.nb_channels;
    format.samplerate = samplerate;
    bool needs_mask = layout.order == AV_CHANNEL_ORDER_NATIVE && !has_obvious_speakers(layout.nb_channels);
    format.mask = needs_mask ? int(layout.u.mask) : 0;
}

bool av_decoder::append_frame(pcm_queue& out) {
    constexpr auto same = [](auto sample) { return sample; };
    switch (av_get_packed_sample_fmt(AVSampleFormat(frame_->format))) {
    case AV_SAMPLE_FMT_U8:
        out.append(interleaved<std::uint8_t>(*frame_, shorts_, [](int sample) { return (sample - 128) * 256; }));
        return true;
    case AV_SAMPLE_FMT_S16:
        out.append(interleaved<std::int16_t>(*frame_, shorts_, same));
        return true;
    case AV_SAMPLE_FMT_S32:
        out.append(interleaved<std::int32_t>(*frame_, longs_, same), format.bits > 16 ? format.bits : 32);
        return true;
    case AV_SAMPLE_FMT_FLT:
        out.append(interleaved<float>(*frame_, floats_, same));
        return true;
    case AV_SAMPLE_FMT_DBL:
        out.append(interleaved<double>(*frame_, floats_, same));
        return true;
    default:
        return false;
    }
}
