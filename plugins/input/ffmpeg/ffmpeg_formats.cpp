#include "plugins/input/ffmpeg/ffmpeg_formats.h"

#include "common/core/paths.h"
#include "common/core/text.h"
#include "plugins/input/ffmpeg/wave_chunks.h"
#include "shared/decoding/stream_io.h"
#include "shared/ffmpeg/av_decoder.h"

extern "C" {
#include <libavutil/avstring.h>
}

#include <windows.h>

#include <array>
#include <mutex>
#include <utility>
#include <vector>

namespace {

constexpr const wchar_t* extensions = L"wav;flac;oga;ogg;ac3;dts";
constexpr const wchar_t* content_types = L"audio/wav;audio/x-wav;audio/flac;audio/x-flac;audio/ac3;audio/x-ac3;"
                                         L"audio/vnd.dts;audio/x-dts;application/ogg;application/x-ogg;audio/ogg";
constexpr const wchar_t* ogg_content_types = L"application/ogg;application/x-ogg;audio/ogg";

class ffmpeg_decoder : public av_decoder {
public:
    ffmpeg_decoder() : av_decoder("wav,w64,flac,ogg,ac3,eac3,dts,dtshd,spdif") {}

    // Looks before it reads, so that a Vorbis station reaches its own decoder with its first bytes. Of Ogg, only FLAC
    // is ours, and it names itself in its first page: a station said to be Ogg that begins otherwise is left to the
    // Vorbis decoder's search, and not searched a second time.
    bool open(const decoder_request& request) override {
        constexpr int first_page_size = 64;
        const std::string start = peek_bytes(request.source, first_page_size);
        const bool is_said_to_be_ogg =
            is_network_address(request.source.path) && is_listed(ogg_content_types, request.source.content_type);
        if (start.starts_with("OggS") || is_said_to_be_ogg)
            return start.starts_with("OggS") && start.find("FLAC") != start.npos && av_decoder::open(request);
        return av_decoder::open(request);
    }
};

// What a file's row and information are made of, kept for the few files described last: a folder holds a cue sheet and
// its image, which is described for the sheet's rows and again for its own.
struct description {
    std::wstring path;
    std::int64_t size = 0;
    FILETIME written{};
    format_info format;
    std::wstring container;
    std::wstring codec;
    std::vector<std::pair<const wchar_t*, std::wstring>> fields;
};

class recent_descriptions {
public:
    std::optional<description> find(const description& file) {
        std::lock_guard lock(lock_);
        for (const description& kept : kept_)
            if (kept.path == file.path && kept.size == file.size && CompareFileTime(&kept.written, &file.written) == 0)
                return kept;
        return std::nullopt;
    }

    void keep(description file) {
        std::lock_guard lock(lock_);
        kept_[next_++ % kept_.size()] = std::move(file);
    }

private:
    std::mutex lock_;
    std::array<description, 8> kept_;
    std::size_t next_ = 0;
};

recent_descriptions recent;

void take(basic_tag& target, const description& file) {
    target.describe(file.format, file.container, L"VuMo FFmpeg Decoder");
    target.add_row(L"Codec", file.codec);
    for (const auto& [field, value] : file.fields)
        target.set_field(field, value.c_str());
}

// Empty where the stream is no file of the disk, whose name and time tell whether it is still the same.
std::optional<description> identity_of(stream& source) {
    WIN32_FILE_ATTRIBUTE_DATA attributes;
    if (!source.can_seek() || !GetFileAttributesExW(source.path.c_str(), GetFileExInfoStandard, &attributes))
        return std::nullopt;
    const std::int64_t size = std::int64_t(attributes.nFileSizeHigh) << 32 | attributes.nFileSizeLow;
    if (size != source.get_size())
        return std::nullopt;
    description file;
    file.path = source.path;
    file.size = size;
    file.written = attributes.ftLastWriteTime;
    return file;
}

// The codec that libavformat takes for the PCM of a WAVE file, where the header alone tells how it plays.
AVCodecID pcm_codec_of(const wave_chunks& file) {
    constexpr struct {
        int tag, bits;
        AVCodecID codec;
    } codecs[] = {
        {audio_format::integer_pcm, 8, AV_CODEC_ID_PCM_U8},     {audio_format::integer_pcm, 16, AV_CODEC_ID_PCM_S16LE},
        {audio_format::integer_pcm, 24, AV_CODEC_ID_PCM_S24LE}, {audio_format::integer_pcm, 32, AV_CODEC_ID_PCM_S32LE},
        {audio_format::integer_pcm, 64, AV_CODEC_ID_PCM_S64LE}, {audio_format::ieee_float, 32, AV_CODEC_ID_PCM_F32LE},
        {audio_format::ieee_float, 64, AV_CODEC_ID_PCM_F64LE},
    };
    for (const auto& known : codecs)
        if (file.format_tag == known.tag && file.bits == known.bits)
            return known.codec;
    return AV_CODEC_ID_NONE;
}

// libavformat's names for the fields of a LIST INFO chunk.
constexpr std::pair<const char*, const char*> info_names[] = {
    {"IART", "artist"},   {"ICMT", "comment"},  {"ICOP", "copyright"},  {"ICRD", "date"},  {"IGNR", "genre"},
    {"ILNG", "language"}, {"INAM", "title"},    {"IPRD", "album"},      {"IPRT", "track"}, {"ITRK", "track"},
    {"ISFT", "encoder"},  {"ISMP", "timecode"}, {"ITCH", "encoded_by"},
};

struct av_fields {
    AVDictionary* fields = nullptr;
    ~av_fields() { av_dict_free(&fields); }
};

// Through libavformat's own dictionaries, in which a later field of the same name, in any letter case, replaces one.
void copy_info_fields(const wave_chunks& file, basic_tag& target) {
    av_fields read, named;
    for (const auto& [name, text] : file.info)
        av_dict_set(&read.fields, name.c_str(), text.c_str(), 0);
    for (AVDictionaryEntry* field = nullptr; (field = av_dict_get(read.fields, "", field, AV_DICT_IGNORE_SUFFIX));) {
        const char* name = field->key;
        for (auto [info, own] : info_names)
            if (av_strcasecmp(name, info) == 0) {
                name = own;
                break;
            }
        av_dict_set(&named.fields, name, field->value, 0);
    }
    copy_av_fields(named.fields, target);
}

// A WAVE file of plain PCM, described from its chunks as libavformat's open describes it. Nothing where that would
// take more than the chunks, or where the speakers of its channels need a mask.
std::optional<description> described_by_chunks(stream& source, const wave_chunks& file, basic_tag& fields) {
    const AVCodecID codec = pcm_codec_of(file);
    const int frame_size = file.channels * file.bits / 8;
    const bool usual_speakers = file.channels == 1 || file.channels == 2 || file.channels == 6;
    if (!file.plain || codec == AV_CODEC_ID_NONE || !usual_speakers || file.block_align != frame_size ||
        file.samplerate <= 0 || file.samplerate > decoder::max_samplerate ||
        file.bytes_per_second != std::int64_t(file.samplerate) * frame_size ||
        file.data_start + file.data_size > source.get_size())
        return std::nullopt;
    const std::int64_t samples = file.data_size * 8 / (file.channels * file.bits);
    if (samples <= 0)
        return std::nullopt;
    description found;
    found.container = L"WAV";
    found.codec = from_utf8(avcodec_get_name(codec));
    found.format.channels = file.channels;
    found.format.samplerate = file.samplerate;
    found.format.bits = std::max(16, av_get_exact_bits_per_sample(codec));
    found.format.duration = double(samples) * av_q2d(AVRational{1, file.samplerate});
    found.format.bitrate = double(file.bytes_per_second * 8) / 1000.0;
    copy_info_fields(file, fields);
    return found;
}

// As libavformat's open, and its reading on where the header does not say enough, describe the file.
std::optional<description> described_by_decoder(stream& source, bool as_played, basic_tag& fields) {
    ffmpeg_decoder audio;
    if (as_played)
        audio.describe_as_played();
    else
        audio.describe_from_start();
    if (!audio.open({source}) || !audio.has_sane_format())
        return std::nullopt;
    description found{.format = audio.format,
                      .container = upper_case(from_utf8(audio.demuxer().container_name())),
                      .codec = from_utf8(avcodec_get_name(audio.demuxer().track().codecpar->codec_id))};
    audio.demuxer().copy_fields_to(fields);
    return found;
}

} // namespace

ffmpeg_input::ffmpeg_input() : decoder_input(extensions, content_types) {}

std::unique_ptr<decoder> ffmpeg_input::make_decoder(const stream&) {
    return std::make_unique<ffmpeg_decoder>();
}

ffmpeg_tag::ffmpeg_tag() : basic_tag(extensions) {}

bool ffmpeg_tag::read(stream& source, const list_info*) {
    std::optional<description> file = identity_of(source);
    if (std::optional<description> kept = file ? recent.find(*file) : std::nullopt) {
        take(*this, *kept);
        return true;
    }
    // Playing, libavformat may find frames of another format in a WAV file's PCM; the row then tells what it plays.
    const std::optional<wave_chunks> wave = read_wave_chunks(source);
    const bool frames_possible = wave && may_hold_frames(source, *wave);
    std::optional<description> found =
        wave && !frames_possible ? described_by_chunks(source, *wave, *this) : std::nullopt;
    if (!found)
        found = described_by_decoder(source, frames_possible, *this);
    if (!found)
        return false;
    for (const wchar_t* field : standard_tag_fields)
        if (*get_field(field))
            found->fields.emplace_back(field, get_field(field));
    take(*this, *found);
    if (file) {
        found->path = std::move(file->path);
        found->size = file->size;
        found->written = file->written;
        recent.keep(std::move(*found));
    }
    return true;
}
