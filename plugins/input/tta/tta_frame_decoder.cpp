/*
 * Decodes one TTA frame into samples. bit_reader supplies the bits, next_value turns them into one
 * value with the models of its channel, and then either the channels of integers are restored or
 * pairs of values are joined into floats. The models adapt with each value, so values have to be
 * decoded in stream order, each with the state of its own channel.
 */
#include "plugins/input/tta/tta_frame_decoder.h"

#include "plugins/input/tta/tta_channel_state.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t checksum_size = 4;

// Takes bits from the least significant of each byte on. Behind the end it reads zeros.
class bit_reader {
public:
    explicit bit_reader(std::string_view bytes) : bytes_(bytes) {}

    // The number of ones before the next zero.
    std::uint32_t unary() {
        // Five ones move the position by six, past the zero that ends them. A window of 32 ones
        // holds no such zero, so all of it is counted and the search goes on. The zeros behind the
        // end of the data stop the loop.
        for (std::uint32_t count = 0;; count += 32) {
            int ones = std::countr_one(window());
            position_ += std::min(ones + 1, 32);
            if (ones < 32)
                return count + ones;
        }
    }

    std::uint32_t bits(int count) {
        // The count is a Rice parameter of at most 26, so the shift stays in range; a count of 0
        // gives 0.
        std::uint32_t value = window() & ((1u << count) - 1);
        position_ += count;
        return value;
    }

    std::size_t bytes_used() const { return (position_ + 7) / 8; }

private:
    // Loads eight bytes, least significant first. The shift drops at most seven bits, so the lower
    // 32 are complete wherever the position lies.
    std::uint32_t window() const {
        std::uint64_t word = 0;
        std::size_t first = position_ / 8;
        if (first + sizeof word <= bytes_.size())
            std::memcpy(&word, bytes_.data() + first, sizeof word);
        else if (first < bytes_.size())
            std::memcpy(&word, bytes_.data() + first, bytes_.size() - first);
        return std::uint32_t(word >> position_ % 8);
    }

    std::string_view bytes_;
    std::size_t position_ = 0;
};

[[gnu::always_inline]] inline std::int32_t next_value(bit_reader& in, tta_channel_state& channel) {
    std::uint32_t code;
    if (std::uint32_t ones = in.unary(); ones == 0) {
        code = in.bits(channel.small.k);
    } else {
        // With both parameters at 10, three ones and the low bits 5 give 2 * 1024 + 5 = 2053.
        // `large` learns that, then 1024 is added, as codes below it are written without ones, and
        // `small` learns 3077. The offset needs the old small.k, so `small` adapts last.
        code = ((ones - 1) << channel.large.k) + in.bits(channel.large.k);
        channel.large.adapt(code);
        code += 1u << channel.small.k;
    }
    channel.small.adapt(code);

    // Odd codes are the positive errors.
    const std::uint32_t sign = (code & 1) - 1;
    // Code 5 gives 3, code 4 gives -2 and code 0 gives 0.
    const std::uint32_t error = (((code + 1) >> 1) ^ sign) - sign;
    const std::uint32_t value = error + channel.filter.predict();
    // predict() applies the error stored here to the weights when the next value comes, so the two
    // calls have to take turns.
    channel.filter.learn(value, error);
    return channel.last = std::int32_t(value + channel.fixed_prediction());
}

// The channels hold their differences from the next one, and the last holds the middle of the last two.
void restore_channels(std::span<std::int32_t> frame) {
    if (frame.size() < 2)
        return;
    // A stored pair of 3 and 12 becomes 12 + 3 / 2 = 13 for the last channel, then 13 - 3 = 10 for
    // the first. The last has to come first, as the loop works backwards from it.
    frame.back() = std::int32_t(std::uint32_t(frame.back()) + frame[frame.size() - 2] / 2);
    for (std::size_t channel = frame.size() - 1; channel-- > 0;)
        frame[channel] = std::int32_t(std::uint32_t(frame[channel + 1]) - frame[channel]);
}

std::uint32_t reversed_16(std::uint32_t bits) {
    std::uint32_t result = 0;
    for (int bit = 0; bit < 16; ++bit)
        result = result << 1 | (bits >> bit & 1);
    return result;
}

// A float is two values: its upper half, and its sign with its lower half.
std::int32_t float_bits(std::uint32_t upper, std::uint32_t lower) {
    constexpr std::uint32_t sign_bit = 0x80000000, upper_half_of_one = 0x3F80;
    const std::uint32_t magnitude = lower & sign_bit ? -lower : lower;
    const std::uint32_t bias = upper == 0 && magnitude == 1 ? 0 : upper_half_of_one;
    return std::int32_t((upper + bias) << 16 | reversed_16(magnitude - 1) | (lower & sign_bit));
}

bool decode_floats(bit_reader& in, const tta_header_info& header, std::span<std::int32_t> samples) {
    std::vector states(2 * header.format.channels, tta_channel_state(header.byte_size()));
    for (std::size_t index = 0; index < samples.size(); ++index) {
        // Two states for each channel: in stereo, sample 3 takes states 2 and 3, those of the
        // second channel.
        tta_channel_state* pair = &states[2 * index % states.size()];
        std::int32_t upper = next_value(in, pair[0]);
        // The upper value is read in a statement of its own, because the order in which arguments
        // are evaluated is not fixed.
        samples[index] = float_bits(upper, next_value(in, pair[1]));
    }
    return true;
}

// Expects samples for a whole number of channels, as each round fills one sample of every channel.
bool decode_integers(bit_reader& shared_in, const tta_header_info& header, std::span<std::int32_t> samples) {
    bit_reader in = shared_in; // a local copy stays in registers
    const std::size_t channels = header.format.channels;
    std::vector states(channels, tta_channel_state(header.byte_size()));
    for (std::size_t start = 0; start < samples.size(); start += channels) {
        for (std::size_t channel = 0; channel < channels; ++channel)
            samples[start + channel] = next_value(in, states[channel]);
        restore_channels(samples.subspan(start, channels));
    }
    shared_in = in;
    // Two bytes allow -32768 to 32767. A sample outside the range marks the frame as damaged.
    const std::int32_t limit = 1 << (8 * header.byte_size() - 1);
    return std::ranges::all_of(samples, [&](std::int32_t sample) { return sample >= -limit && sample < limit; });
}

} // namespace

// Returns the size of the frame with its checksum, which is where the next one begins. The
// checksum is counted here but not compared.
std::optional<std::size_t> tta_decode_samples(const tta_header_info& header, std::string_view bytes,
                                              std::span<std::int32_t> samples) {
    bit_reader in(bytes);
    bool plausible = header.is_float() ? decode_floats(in, header, samples) : decode_integers(in, header, samples);
    // The bits are rounded up to whole bytes. This also catches a frame that ran into the zeros
    // behind its end.
    if (plausible && in.bytes_used() + checksum_size <= bytes.size())
        return in.bytes_used() + checksum_size;
    // A damaged frame leaves silence, not the noise decoded so far.
    std::ranges::fill(samples, 0);
    return std::nullopt;
}
