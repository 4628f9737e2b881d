#include "plugins/encoder/aac/aac_writer.h"

#include "plugins/encoder/aac/aac_settings.h"
#include "plugins/encoder/aac/adts.h"
#include "plugins/encoder/family/av_frame_encoder.h"

#include <memory>

namespace {

const writer_identity identity{.name = L"AAC Encoder (Based ffmpeg)",
                               .extension = L"aac",
                               .page_names = {L"AAC File", L"AAC Record", L"AAC Cast"},
                               .takes_16_bit = false};

// libavcodec's scale factor search takes a quality of 100 near its own default.
constexpr double lambda_per_quality = 1.2;

} // namespace

aac_writer::aac_writer() : family_writer(identity) {}

void aac_writer::read_settings(writer_use use) {
    settings_ = aac_settings.read(use);
}

std::unique_ptr<frame_encoder> aac_writer::start(const audio_format& format, encoded_output&) {
    const std::vector<int>& stored = settings_;
    const int object = stored[aac_object];
    av_encoder_settings settings{.codec = AV_CODEC_ID_AAC,
                                 .profile = object == aac_ltp              ? FF_PROFILE_AAC_LTP
                                            : object == aac_low_complexity ? FF_PROFILE_AAC_LOW
                                                                           : FF_PROFILE_AAC_MAIN,
                                 .cutoff = stored[aac_bandwidth] > 0 ? stored[aac_bandwidth] : format.samplerate / 2,
                                 .experimental = object == aac_ltp,
                                 .options = {{"aac_tns", stored[aac_use_tns] ? "1" : "0"}}};
    if (!stored[aac_allow_ms])
        settings.options.emplace_back("aac_ms", "0");
    if (stored[aac_bitrate_mode] == 0) {
        const int quality = aac_qualities[checked_index(stored[aac_quality], int(std::size(aac_qualities)), 9)];
        settings.global_quality = int(quality * lambda_per_quality);
    } else {
        const int kbps = aac_kbps[checked_index(stored[aac_bitrate], int(std::size(aac_kbps)), 8)];
        settings.bit_rate = std::int64_t(kbps) * 1000 * format.channels;
    }

    // Without a low-frequency channel the fourth of six is coded as a full one, behind the listener; the ADTS frames
    // then carry the layout in a program configuration.
    audio_format coded = format;
    if (format.channels == 6 && !stored[aac_use_lfe])
        coded.mask = AV_CH_LAYOUT_6POINT0;

    auto framer = std::make_shared<std::optional<adts_framer>>();
    auto encoder = av_frame_encoder::open(coded, settings, [framer](const AVPacket& packet, encoded_output& out) {
        if (*framer)
            (*framer)->deliver({packet.data, std::size_t(packet.size)}, out);
    });
    if (!encoder)
        return nullptr;
    // The stream is MPEG-4 only for the object type that MPEG-2 lacks.
    *framer = adts_framer::create(encoder->context(), object != aac_ltp);
    return *framer ? std::move(encoder) : nullptr;
}
