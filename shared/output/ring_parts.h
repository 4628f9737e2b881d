#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// A stretch of a ring. The second part is empty unless the stretch runs over the ring's end.
using ring_parts = std::array<std::span<std::byte>, 2>;

// `position` counts on past the ring's end.
inline ring_parts parts_of(std::span<std::byte> ring, int64_t position, size_t bytes) {
    const size_t offset = size_t(position % std::ssize(ring));
    const size_t first = std::min(bytes, ring.size() - offset);
    return {ring.subspan(offset, first), ring.first(bytes - first)};
}

// Fills the parts, and returns the bytes that took.
inline int copy_into(const ring_parts& parts, const void* data) {
    const auto* bytes = static_cast<const std::byte*>(data);
    std::copy_n(bytes, parts[0].size(), parts[0].data());
    std::copy_n(bytes + parts[0].size(), parts[1].size(), parts[1].data());
    return int(parts[0].size() + parts[1].size());
}

inline void fill_with_zeros(const ring_parts& parts) {
    for (std::span<std::byte> part : parts)
        std::ranges::fill(part, std::byte{});
}
