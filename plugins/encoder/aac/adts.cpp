#include "plugins/encoder/aac/adts.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int sample_rates[] = {96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                22050, 16000, 12000, 11025, 8000,  7350};
// The speakers of ADTS channel configurations 1 to 6; 7.1 is left to a program configuration.
constexpr std::uint64_t configured_layouts[] = {AV_CH_LAYOUT_MONO,         AV_CH_LAYOUT_STEREO,
                                                AV_CH_LAYOUT_SURROUND,     AV_CH_LAYOUT_4POINT0,
                                                AV_CH_LAYOUT_5POINT0_BACK, AV_CH_LAYOUT_5POINT1_BACK};
constexpr std::size_t largest_frame = 8191;

class bit_writer {
public:
    void put(unsigned bits, unsigned value) {
        for (unsigned bit = bits; bit-- > 0;) {
            if (used_ % 8 == 0)
                bytes.push_back(0);
            bytes.back() |= std::uint8_t((value >> bit & 1) << (7 - used_ % 8));
            ++used_;
        }
    }
    void align() { used_ = unsigned(bytes.size()) * 8; }

    std::vector<std::uint8_t> bytes;

private:
    unsigned used_ = 0;
};

// A program configuration element in the order in which libavcodec's encoder writes a layout that has no code: the
// pairs and singles of the front, then of the sides, then of the back, each numbered within its kind.
std::vector<std::uint8_t> program_configuration(const AVChannelLayout& layout, unsigned profile, unsigned rate_index) {
    struct speaker_pair {
        AVChannel first, second;
    };
    constexpr speaker_pair front[] = {{AV_CHAN_FRONT_LEFT, AV_CHAN_FRONT_RIGHT}, {AV_CHAN_FRONT_CENTER, AV_CHAN_NONE}};
    constexpr speaker_pair side[] = {{AV_CHAN_SIDE_LEFT, AV_CHAN_SIDE_RIGHT}};
    constexpr speaker_pair back[] = {{AV_CHAN_BACK_LEFT, AV_CHAN_BACK_RIGHT}, {AV_CHAN_BACK_CENTER, AV_CHAN_NONE}};
    const std::span<const speaker_pair> groups[] = {front, side, back};
    auto has = [&](AVChannel channel) { return av_channel_layout_index_from_channel(&layout, channel) >= 0; };

    std::vector<std::pair<bool, unsigned>> elements[3]; // whether a pair, and its number
    unsigned pairs = 0, singles = 0;
    for (int group = 0; group < 3; ++group)
        for (const speaker_pair& speakers : groups[group])
            if (has(speakers.first)) {
                const bool pair = speakers.second != AV_CHAN_NONE;
                elements[group].emplace_back(pair, pair ? pairs++ : singles++);
            }
    bit_writer pce;
    pce.put(3, 5); // a program configuration element
    pce.put(4, 0);
    pce.put(2, profile);
    pce.put(4, rate_index);
    for (const auto& group : elements)
        pce.put(4, unsigned(group.size()));
    pce.put(2, has(AV_CHAN_LOW_FREQUENCY));
    pce.put(3, 0);
    pce.put(4, 0);
    pce.put(3, 0); // no mixdowns
    for (const auto& group : elements)
        for (auto [pair, number] : group) {
            pce.put(1, pair);
            pce.put(4, number);
        }
    if (has(AV_CHAN_LOW_FREQUENCY))
        pce.put(4, 0);
    pce.align();
    pce.put(8, 0); // no comment
    return pce.bytes;
}

} // namespace

std::optional<adts_framer> adts_framer::create(const AVCodecContext& encoder, bool mpeg2) {
    const auto rate = std::ranges::find(sample_rates, encoder.sample_rate);
    if (rate == std::end(sample_rates) || encoder.profile < 0 || encoder.profile > 3)
        return std::nullopt;
    const unsigned rate_index = unsigned(rate - std::begin(sample_rates)), profile = unsigned(encoder.profile);
    unsigned configuration = 0;
    for (std::size_t i = 0; i < std::size(configured_layouts); ++i)
        if (encoder.ch_layout.order == AV_CHANNEL_ORDER_NATIVE && encoder.ch_layout.u.mask == configured_layouts[i])
            configuration = unsigned(i + 1);

    adts_framer framer;
    bit_writer header;
    header.put(12, 0xFFF);
    header.put(1, mpeg2);
    header.put(2, 0);
    header.put(1, 1); // no checksum
    header.put(2, profile);
    header.put(4, rate_index);
    header.put(1, 0);
    header.put(3, configuration);
    header.put(4, 0);
    header.put(13, 0); // the frame's length, filled in for each
    header.put(11, 0x7FF);
    header.put(2, 0);
    std::ranges::copy(header.bytes, framer.header_);
    if (!configuration)
        framer.configuration_ = program_configuration(encoder.ch_layout, profile, rate_index);
    return framer;
}

void adts_framer::deliver(std::span<const std::uint8_t> frame, encoded_output& out) {
    const std::size_t length = std::size(header_) + configuration_.size() + frame.size();
    if (length > largest_frame)
        return out.fail();
    header_[3] = std::uint8_t((header_[3] & 0xFC) | length >> 11);
    header_[4] = std::uint8_t(length >> 3);
    header_[5] = std::uint8_t((header_[5] & 0x1F) | (length & 7) << 5);
    buffer_.assign(std::begin(header_), std::end(header_));
    buffer_.insert(buffer_.end(), configuration_.begin(), configuration_.end());
    buffer_.insert(buffer_.end(), frame.begin(), frame.end());
    out.deliver(buffer_.data(), int(buffer_.size()));
}
