/*
 * Checks the format against the chosen bit rate and leaves all coding to an `av_frame_encoder`
 * opened for MP2.
 */
#include "plugins/encoder/mp2/mp2_writer.h"

#include "plugins/encoder/family/av_frame_encoder.h"

#include <algorithm>

namespace {

const writer_identity identity{.name = L"MP2 Encoder (Based ffmpeg)",
                               .extension = L"mp2",
                               .page_names = {L"MP2 File", L"MP2 Record", L"MP2 Cast"}};

constexpr int full_rates[] = {32000, 44100, 48000}, half_rates[] = {16000, 22050, 24000};
// An index into `mp2_kbps`, where 8 is 160 kbit/s: 24000 Hz is accepted at 160 and refused at 192.
constexpr int highest_half_rate_index = 8;

} // namespace

mp2_writer::mp2_writer() : bitrate_writer(identity, mp2_bitrates) {}

std::unique_ptr<frame_encoder> mp2_writer::start(const audio_format& format, encoded_output&) {
    const bool full = std::ranges::count(full_rates, format.samplerate) > 0;
    const bool half = std::ranges::count(half_rates, format.samplerate) > 0;
    if (format.channels < 1 || format.channels > 2 || !(full || (half && bitrate_index() <= highest_half_rate_index)))
        return nullptr;
    // libavcodec counts in bit/s, so 160 becomes 160000.
    return av_frame_encoder::open(format, {.codec = AV_CODEC_ID_MP2, .bit_rate = kbps() * 1000});
}
