// The MD5 message digest of RFC 1321.
#include "common/core/utility.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

static_assert(std::endian::native == std::endian::little, "words are copied as they lie in memory");

constexpr std::size_t block_size = 64;
constexpr int rotations[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

using md5_state = std::array<std::uint32_t, 4>;

const std::array<std::uint32_t, 64>& sines() {
    static const auto table = [] {
        std::array<std::uint32_t, 64> values;
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = static_cast<std::uint32_t>(std::ldexp(std::abs(std::sin(i + 1.0)), 32));
        return values;
    }();
    return table;
}

void digest_block(md5_state& state, const unsigned char* block) {
    std::uint32_t words[16];
    std::memcpy(words, block, block_size);
    auto [a, b, c, d] = state;
    for (int step = 0; step < 64; ++step) {
        const int round = step / 16;
        const std::uint32_t mixed[] = {(b & c) | (~b & d), (b & d) | (c & ~d), b ^ c ^ d, c ^ (b | ~d)};
        const int word[] = {step, 5 * step + 1, 3 * step + 5, 7 * step};
        const std::uint32_t sum = a + mixed[round] + sines()[step] + words[word[round] % 16];
        a = d;
        d = c;
        c = b;
        b += std::rotl(sum, rotations[round][step % 4]);
    }
    state = {state[0] + a, state[1] + b, state[2] + c, state[3] + d};
}

} // namespace

void utility::md5_encrypt(const unsigned char* input, unsigned length, unsigned char* digest) {
    md5_state state{0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476};
    const std::uint64_t bit_count = std::uint64_t{length} * 8;
    for (; length >= block_size; input += block_size, length -= block_size)
        digest_block(state, input);

    unsigned char tail[2 * block_size]{};
    std::copy_n(input, length, tail);
    tail[length] = 0x80;
    const std::size_t tail_size = length < block_size - sizeof bit_count ? block_size : 2 * block_size;
    std::memcpy(tail + tail_size - sizeof bit_count, &bit_count, sizeof bit_count);
    for (std::size_t offset = 0; offset < tail_size; offset += block_size)
        digest_block(state, tail + offset);
    std::memcpy(digest, state.data(), sizeof state);
}
