#include "plugins/encoder/ac3/ac3_writer.h"

#include "plugins/encoder/family/av_frame_encoder.h"

namespace {

const writer_identity identity{.name = L"AC3 Encoder (Based ffmpeg)",
                               .extension = L"ac3",
                               .page_names = {L"AC3 File", L"AC3 Record", L"AC3 Cast"}};

constexpr int base_rates[] = {48000, 44100, 32000};
// By how often the base rate was halved: the highest index of the bit rate table that the rate takes.
constexpr int highest_index[] = {18, 13, 9};

} // namespace

ac3_writer::ac3_writer() : bitrate_writer(identity, ac3_bitrates) {}

std::unique_ptr<frame_encoder> ac3_writer::start(const audio_format& format, encoded_output&) {
    bool accepted = false;
    for (int halvings = 0; halvings < 3; ++halvings)
        for (int base : base_rates)
            accepted =
                accepted || (format.samplerate == base >> halvings && bitrate_index() <= highest_index[halvings]);
    if (!accepted || format.channels < 1 || format.channels > 6)
        return nullptr;
    return av_frame_encoder::open(format, {.codec = AV_CODEC_ID_AC3, .bit_rate = kbps() * 1000});
}
