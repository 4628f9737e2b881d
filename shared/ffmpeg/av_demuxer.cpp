#include "shared/ffmpeg/av_demuxer.h"

#include "common/core/text.h"
#include "shared/decoding/basic_tag.h"
#include "shared/decoding/file_names.h"
#include "shared/decoding/stream_io.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

constexpr int file_buffer_size = 32 * 1024;
// Enough for the index of a day and a half of AAC. A damaged size field would otherwise have a WAV file's tag claim
// almost a gigabyte, and have it cleared too.
constexpr std::size_t largest_allocation = 128 << 20;
constexpr int network_buffer_size = 2 * 1024;

// The names that libavformat gives to fields, where they are not the standard ones.
constexpr std::pair<const char*, const wchar_t*> other_names[] = {
    {"date", L"YEAR"}, {"description", L"COMMENT"}, {"unsyncedlyrics", L"LYRICS"}};

int read_source(void* opaque, std::uint8_t* buffer, int bytes) {
    auto& source = *static_cast<av_source*>(opaque);
    const std::int64_t at = source.head.empty() ? -1 : source.source->tell() - source.head_start;
    int count = 0;
    if (at >= 0 && at < std::ssize(source.head) && source.allowance > 0) {
        count = int(std::min<std::int64_t>({bytes, std::ssize(source.head) - at, source.allowance}));
        std::memcpy(buffer, source.head.data() + at, count);
        source.source->seek(count, SEEK_CUR);
        source.allowance -= count;
    } else {
        count = read_some(static_cast<bounded_source&>(source), buffer, bytes);
    }
    return count > 0 ? count : AVERROR_EOF;
}

std::int64_t seek_source(void* opaque, std::int64_t offset, int origin) {
    stream& source = *static_cast<av_source*>(opaque)->source;
    if (origin & AVSEEK_SIZE)
        return source.get_size();
    return source.seek(offset, origin & ~AVSEEK_FORCE) == 0 ? source.tell() : -1;
}

// No container that libavformat reads for us begins with zeros, and raw AC-3 or DTS frames begin with a sync word that
// is not zero. Found this way, a file that starts with nothing else costs the reading of its first megabytes; its
// parsers would otherwise search them for a frame byte by byte, and take a good part of a second. The first block,
// as large as libavformat's first read, is kept for it.
bool starts_with_zeros_only(stream& source, std::int64_t bytes, std::string& first_block) {
    constexpr std::size_t block_size = 64 * 1024;
    const std::int64_t start = source.tell();
    bool only_zeros = true;
    for (std::int64_t left = bytes; only_zeros && left > 0;) {
        const std::size_t wanted = first_block.empty() ? file_buffer_size : block_size;
        std::string block = read_bytes(source, std::size_t(std::min<std::int64_t>(left, wanted)));
        if (block.empty())
            break;
        only_zeros = block.find_first_not_of('\0') == block.npos;
        left -= std::ssize(block);
        if (first_block.empty())
            first_block = std::move(block);
    }
    source.seek(start, SEEK_SET);
    return only_zeros;
}

// A raw stream's time is the sum of its packets' durations, which the default unit would round.
void count_time_exactly(AVStream& track) {
    constexpr int multiple_of_all_rates = 28'224'000;
    track.time_base = {1, multiple_of_all_rates};
    track.pts_wrap_bits = 64;
}

} // namespace

void copy_av_fields(const AVDictionary* fields, basic_tag& target) {
    for (AVDictionaryEntry* field = nullptr; (field = av_dict_get(fields, "", field, AV_DICT_IGNORE_SUFFIX));) {
        std::wstring name = from_utf8(field->key);
        for (auto [own, standard] : other_names)
            if (equal_ignoring_case(field->key, own))
                name = standard;
        // A WAV file's own fields are in the code page of whoever wrote them.
        std::wstring value = is_valid_utf8(field->value) ? from_utf8(field->value) : from_ansi(field->value);
        target.set_field(name.c_str(), value.c_str());
    }
}

bool av_demuxer::open(stream& source, const char* formats) {
    av_log_set_level(AV_LOG_QUIET);
    av_max_alloc(largest_allocation);
    const bool seekable = source.can_seek();
    source_ = std::make_unique<av_source>();
    source_->source = &source;
    source_->head_start = source.tell();
    if (seekable && starts_with_zeros_only(source, farthest_search, source_->head))
        return false;
    const int buffer_size = seekable ? file_buffer_size : network_buffer_size;
    io_.reset(avio_alloc_context(static_cast<std::uint8_t*>(av_malloc(buffer_size)), buffer_size, 0, source_.get(),
                                 read_source, nullptr, seekable ? seek_source : nullptr));
    packet_.reset(av_packet_alloc());
    AVFormatContext* file = io_ && packet_ ? avformat_alloc_context() : nullptr;
    if (!file)
        return false;
    file->pb = io_.get();
    file->max_analyze_duration = AV_TIME_BASE / 10;
    file->probesize = probe_size_;
    // Every container that we take names itself within its first bytes, after a tag, and raw frames come soon; a
    // station of other bytes is given up as soon as those of the other decoders.
    if (!seekable)
        file->format_probesize = int(id3v2_tag_size(source) + station_search_bytes);

    AVDictionary* options = nullptr;
    av_dict_set(&options, "format_whitelist", formats, 0);
    // The AAC decoder drops the encoder's delay itself, which an MP4 file's edit list would cut a second time.
    av_dict_set(&options, "ignore_editlist", "1", 0);
    avformat_open_input(&file, to_utf8(source.path).c_str(), nullptr, &options);
    av_dict_free(&options);
    file_.reset(file);

    for (unsigned index = 0; file && index < file->nb_streams; ++index) {
        if (index_ < 0 && file->streams[index]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
            index_ = int(index);
        else
            file->streams[index]->discard = AVDISCARD_ALL;
    }
    if (index_ >= 0 && is_listed(L"ac3;eac3;dts", from_utf8(container_name())))
        count_time_exactly(track());
    return index_ >= 0;
}

bool av_demuxer::complete_description() {
    search_from_here();
    const bool described = avformat_find_stream_info(file_.get(), nullptr) >= 0;
    source_->allowance = unbounded;
    return described;
}

bool av_demuxer::header_describes() const {
    constexpr int flac_stream_information_size = 34;
    const AVCodecParameters& codec = *track().codecpar;
    if (container_name() == std::string_view("flac"))
        return codec.extradata_size >= flac_stream_information_size && track().duration > 0;
    return container_name() == std::string_view("asf") && codec.ch_layout.nb_channels > 0 && codec.sample_rate > 0 &&
           duration() > 0;
}

void av_demuxer::time_by_header() {
    const AVStream& audio = track();
    if (file_->duration == AV_NOPTS_VALUE && audio.duration > 0)
        file_->duration = av_rescale_q(audio.duration, audio.time_base, AVRational{1, AV_TIME_BASE});
    const std::int64_t size = avio_size(file_->pb);
    if (size > 0 && file_->duration > 0) {
        const double rate = double(size) * 8.0 * AV_TIME_BASE / double(file_->duration);
        if (rate >= 0 && rate <= double(INT64_MAX))
            file_->bit_rate = std::int64_t(rate);
    }
}

bool av_demuxer::header_says_pcm() const {
    const AVCodecID codec = track().codecpar->codec_id;
    return is_listed(L"wav;w64", from_utf8(container_name())) && codec >= AV_CODEC_ID_FIRST_AUDIO &&
           codec < AV_CODEC_ID_ADPCM_IMA_QT && track().duration > 0;
}

bool av_demuxer::start_holds_pcm() {
    // libavformat looks at the first packets of 16-bit PCM, and takes the frames that it finds there for the codec.
    if (track().codecpar->codec_id != AV_CODEC_ID_PCM_S16LE)
        return true;
    search_from_here();
    next_packet();
    source_->allowance = unbounded;
    return track().codecpar->codec_id == AV_CODEC_ID_PCM_S16LE;
}

void av_demuxer::close() {
    packet_.reset();
    file_.reset();
    io_.reset();
    source_.reset();
    index_ = -1;
}

double av_demuxer::duration() const {
    if (track().duration > 0)
        return track().duration * av_q2d(track().time_base);
    return std::max<double>(file_->duration, 0) / AV_TIME_BASE;
}

double av_demuxer::bitrate() const {
    return (track().codecpar->bit_rate > 0 ? track().codecpar->bit_rate : file_->bit_rate) / 1000.0;
}

void av_demuxer::copy_fields_to(basic_tag& target) const {
    copy_av_fields(file_->metadata, target);
    copy_av_fields(track().metadata, target);
}

AVPacket* av_demuxer::next_packet() {
    do {
        av_packet_unref(packet_.get());
        if (av_read_frame(file_.get(), packet_.get()) < 0)
            return nullptr;
    } while (packet_->stream_index != index_);
    return packet_.get();
}

bool av_demuxer::seek(std::int64_t timestamp) {
    source_->allowance = unbounded;
    return av_seek_frame(file_.get(), index_, timestamp, AVSEEK_FLAG_BACKWARD) >= 0;
}
