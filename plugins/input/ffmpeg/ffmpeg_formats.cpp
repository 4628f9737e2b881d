#include "plugins/input/ffmpeg/ffmpeg_formats.h"

#include "common/core/paths.h"
#include "common/core/text.h"
#include "shared/decoding/stream_io.h"
#include "shared/ffmpeg/av_decoder.h"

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
    ffmpeg_decoder audio;
    audio.describe_from_start();
    if (!audio.open({source}) || !audio.has_sane_format())
        return false;
    description found{.format = audio.format,
                      .container = upper_case(from_utf8(audio.demuxer().container_name())),
                      .codec = from_utf8(avcodec_get_name(audio.demuxer().track().codecpar->codec_id))};
    audio.demuxer().copy_fields_to(*this);
    for (const wchar_t* field : standard_tag_fields)
        if (*get_field(field))
            found.fields.emplace_back(field, get_field(field));
    take(*this, found);
    if (file) {
        found.path = std::move(file->path);
        found.size = file->size;
        found.written = file->written;
        recent.keep(std::move(found));
    }
    return true;
}
