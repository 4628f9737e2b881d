/*
 * Turns interleaved 16-bit samples into the bits of one frame. Each set of samples is first
 * reduced to differences between neighbouring channels, then `put_value` predicts each value and
 * writes only the error, in a unary part and a binary part. The channel states live for one frame,
 * so no frame needs another to be decoded.
 */
#include "plugins/input/tta/tta_frame_encoder.h"

#include "plugins/input/tta/tta_channel_state.h"
#include "plugins/input/tta/tta_header.h"

#include <vector>

namespace {

// Fills each byte from its least significant bit on.
class bit_writer {
public:
    void bits(std::uint32_t value, int count) {
        held_ |= std::uint64_t(value) << held_count_;
        for (held_count_ += count; held_count_ >= 8; held_count_ -= 8, held_ >>= 8)
            bytes_ += char(held_);
    }

    // That many ones, and a zero.
    void unary(std::uint32_t ones) {
        for (; ones >= 16; ones -= 16)
            bits(0xFFFF, 16);
        bits((1u << ones) - 1, ones + 1);
    }

    // Seven zero bits push out a byte begun: with 1 bit held they make 8, with none held they stay
    // behind and add nothing.
    std::string finish() {
        bits(0, 7);
        return std::move(bytes_);
    }

private:
    std::string bytes_;
    std::uint64_t held_ = 0;
    int held_count_ = 0;
};

void put_value(bit_writer& out, tta_channel_state& channel, std::int32_t sample) {
    const std::int32_t value = std::int32_t(sample - channel.fixed_prediction());
    channel.last = sample;
    const std::int32_t error = value - channel.filter.predict();
    channel.filter.learn(value, error);

    // Folds the sign into the lowest bit: errors 0, 1, -1, 2, -2 become codes 0, 1, 2, 3, 4.
    const std::uint32_t code = error > 0 ? 2 * error - 1 : -2 * error;
    // Taken before `adapt` changes them, since a decoder knows the code only after reading it with
    // the old values.
    const int small_k = channel.small.k, large_k = channel.large.k;
    channel.small.adapt(code);
    if (code < 1u << small_k) {
        out.unary(0);
        out.bits(code, small_k);
    } else {
        // With `small_k` 2 and `large_k` 3, code 13 leaves a rest of 9: two ones and a zero, then
        // 1 in three bits.
        const std::uint32_t rest = code - (1u << small_k);
        channel.large.adapt(rest);
        out.unary(1 + (rest >> large_k));
        out.bits(rest & ((1u << large_k) - 1), large_k);
    }
}

} // namespace

std::string tta_encode_frame(std::span<const std::int16_t> samples, int channels) {
    bit_writer out;
    std::vector states(channels, tta_channel_state(sizeof(std::int16_t)));
    for (std::size_t start = 0; start < samples.size(); start += channels) {
        const std::int16_t* frame = &samples[start];
        std::int32_t difference = 0;
        for (int channel = 0; channel + 1 < channels; ++channel)
            put_value(out, states[channel], difference = frame[channel + 1] - frame[channel]);
        // With samples 10 and 15 the first state gets 5 and the last 15 - 2 = 13. In mono the
        // difference stays 0 and the sample goes in as it is.
        put_value(out, states.back(), frame[channels - 1] - difference / 2);
    }
    return with_checksum(out.finish());
}
