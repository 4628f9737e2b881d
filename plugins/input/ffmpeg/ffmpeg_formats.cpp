#include "plugins/input/ffmpeg/ffmpeg_formats.h"

#include "common/core/text.h"
#include "shared/decoding/stream_io.h"
#include "shared/ffmpeg/av_decoder.h"

namespace {

constexpr const wchar_t* extensions = L"wav;flac;oga;ogg;ac3;dts";
constexpr const wchar_t* content_types = L"audio/wav;audio/x-wav;audio/flac;audio/x-flac;audio/ac3;audio/x-ac3;"
                                         L"audio/vnd.dts;audio/x-dts;application/ogg;application/x-ogg;audio/ogg";

class ffmpeg_decoder : public av_decoder {
public:
    ffmpeg_decoder() : av_decoder("wav,w64,flac,ogg,ac3,eac3,dts,dtshd,spdif") {}

    // Looks before it reads, so that a Vorbis station reaches its own decoder with its first bytes.
    bool open(const decoder_request& request) override {
        constexpr int first_page_size = 64;
        const std::string start = peek_bytes(request.source, first_page_size);
        bool is_other_ogg = start.starts_with("OggS") && start.find("FLAC") == start.npos;
        return !is_other_ogg && av_decoder::open(request);
    }
};

} // namespace

ffmpeg_input::ffmpeg_input() : decoder_input(extensions, content_types) {}

std::unique_ptr<decoder> ffmpeg_input::make_decoder(const stream&) {
    return std::make_unique<ffmpeg_decoder>();
}

ffmpeg_tag::ffmpeg_tag() : basic_tag(extensions) {}

bool ffmpeg_tag::read(stream& source, const list_info*) {
    ffmpeg_decoder audio;
    audio.describe_from_start();
    if (!audio.open({source}) || !audio.has_sane_format())
        return false;
    const av_demuxer& file = audio.demuxer();
    describe(audio.format, upper_case(from_utf8(file.container_name())), L"VuMo FFmpeg Decoder");
    add_row(L"Codec", from_utf8(avcodec_get_name(file.track().codecpar->codec_id)));
    file.copy_fields_to(*this);
    return true;
}
