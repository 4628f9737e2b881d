#include "plugins/input/aac/mp4_reader.h"

#include <algorithm>
#include <utility>

namespace {

constexpr std::int64_t lead_in_frames = 8192;
// Object types whose decoded format is the one that their configuration gives: the core of AAC, without SBR or PS.
constexpr int low_complexity = 2;
// SBR, which doubles the rate, may hide in the frames of a stream of this rate or less; PS, which makes two channels of
// one, in those of a mono stream.
constexpr unsigned long highest_implicit_sbr_rate = 24000;
constexpr int most_channels_described = 6;

} // namespace

bool mp4_reader::open(const decoder_request& request) {
    if (!request.source.can_seek() || !demuxer_.open(request.source, "mov"))
        return false;
    const AVCodecParameters& codec = *demuxer_.track().codecpar;
    if (codec.codec_id != AV_CODEC_ID_AAC || codec.extradata_size <= 0)
        return false;
    const bool configured = NeAACDecAudioSpecificConfig(codec.extradata, codec.extradata_size, &configuration_) == 0;

    if (for_description_ && configured && configuration_describes()) {
        const AVPacket* first = demuxer_.next_packet();
        if (!first)
            return false;
        take_length(av_sat_add64(first->dts, first->duration));
        return true;
    }
    auto first_end = restart_decoder();
    if (!first_end)
        return false;
    take_length(*first_end);
    holds_frame_ = decode_packet();
    return holds_frame_;
}

bool mp4_reader::configuration_describes() {
    const mp4AudioSpecificConfig& given = configuration_;
    if (given.objectTypeIndex != low_complexity || given.sbr_present_flag == 1 ||
        given.samplingFrequency <= highest_implicit_sbr_rate || given.channelsConfiguration < 2 ||
        given.channelsConfiguration > most_channels_described)
        return false;
    format.samplerate = int(given.samplingFrequency);
    format.channels = given.channelsConfiguration;
    return has_sane_format();
}

// The first packet yields no samples.
void mp4_reader::take_length(std::int64_t first_end) {
    origin_ = first_end;
    format.duration = std::max(demuxer_.duration() - origin_ * av_q2d(demuxer_.track().time_base), 0.0);
    format.bitrate = demuxer_.bitrate();
}

bool mp4_reader::decode(pcm_queue& out) {
    if (!std::exchange(holds_frame_, false) && !decode_packet())
        return false;
    out.append(samples_);
    return true;
}

std::optional<std::int64_t> mp4_reader::seek(std::int64_t frame) {
    std::int64_t early = std::max<std::int64_t>(frame - lead_in_frames, 0);
    if (!demuxer_.seek(av_rescale_q(early, {1, format.samplerate}, demuxer_.track().time_base)))
        return std::nullopt;
    holds_frame_ = false;
    std::optional<std::int64_t> end = restart_decoder();
    at_start_ = end == origin_;
    return end ? frames_in(av_sat_sub64(*end, origin_)) : frame;
}

std::optional<std::int64_t> mp4_reader::restart_decoder() {
    const AVCodecParameters& codec = *demuxer_.track().codecpar;
    AVPacket* packet = demuxer_.next_packet();
    if (!packet || !faad_.init_from_config({codec.extradata, std::size_t(codec.extradata_size)}) ||
        !faad_.decode({packet->data, std::size_t(packet->size)}))
        return std::nullopt;
    return av_sat_add64(packet->dts, packet->duration);
}

bool mp4_reader::decode_packet() {
    AVPacket* packet = demuxer_.next_packet();
    if (!packet || !faad_.decode({packet->data, std::size_t(packet->size)}))
        return false;
    faad_.describe(format);
    samples_ = has_sane_format() ? wanted_samples(*packet) : std::span<const float>();
    return true;
}

// A packet that the sample table makes shorter than it decodes holds the rest of the delay, or the final padding.
// Anywhere else the table is simply imprecise.
std::span<const float> mp4_reader::wanted_samples(const AVPacket& packet) {
    const AVStream& track = demuxer_.track();
    const std::span<const float> decoded = faad_.samples();
    const bool is_first = std::exchange(at_start_, false);
    if (track.time_base.den != format.samplerate)
        return decoded;
    const std::int64_t frames = std::clamp<std::int64_t>(packet.duration, 0, decoded.size() / format.channels);
    const std::size_t count = std::size_t(frames) * format.channels;
    if (is_first)
        return decoded.last(count);
    return av_sat_add64(packet.dts, packet.duration) >= track.duration ? decoded.first(count) : decoded;
}

std::int64_t mp4_reader::frames_in(std::int64_t track_time) const {
    return av_rescale_q(track_time, demuxer_.track().time_base, {1, format.samplerate});
}
