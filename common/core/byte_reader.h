// Reads numbers and texts from bytes that cannot be trusted. A read past the end yields zero or nothing and makes the
// reader fail for good, so a parser reads a whole structure and asks `ok` once. The bytes must outlive the reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

inline std::span<const std::byte> bytes_of(std::string_view text) {
    return std::as_bytes(std::span(text));
}

inline std::string_view text_of(std::span<const std::byte> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

class byte_reader {
public:
    byte_reader() = default;
    explicit byte_reader(std::span<const std::byte> bytes) : bytes_(bytes) {}
    explicit byte_reader(std::span<const std::uint8_t> bytes) : bytes_(std::as_bytes(bytes)) {}
    explicit byte_reader(std::string_view bytes) : bytes_(bytes_of(bytes)) {}
    byte_reader(const void* data, std::size_t size) : bytes_(static_cast<const std::byte*>(data), size) {}

    bool ok() const { return ok_; }
    bool at_end() const { return remaining() == 0; }
    std::size_t size() const { return bytes_.size(); }
    std::size_t position() const { return position_; }
    std::size_t remaining() const { return bytes_.size() - position_; }
    // What is still unread, without consuming it.
    std::span<const std::byte> rest() const { return bytes_.subspan(position_); }

    std::uint8_t u8() { return static_cast<std::uint8_t>(little_endian(1)); }
    std::uint16_t u16_le() { return static_cast<std::uint16_t>(little_endian(2)); }
    std::uint32_t u24_le() { return static_cast<std::uint32_t>(little_endian(3)); }
    std::uint32_t u32_le() { return static_cast<std::uint32_t>(little_endian(4)); }
    std::uint64_t u64_le() { return little_endian(8); }
    std::uint16_t u16_be() { return static_cast<std::uint16_t>(big_endian(2)); }
    std::uint32_t u24_be() { return static_cast<std::uint32_t>(big_endian(3)); }
    std::uint32_t u32_be() { return static_cast<std::uint32_t>(big_endian(4)); }
    std::uint64_t u64_be() { return big_endian(8); }

    std::span<const std::byte> bytes(std::uint64_t count) {
        if (count > remaining()) {
            fail();
            return {};
        }
        const auto taken = bytes_.subspan(position_, static_cast<std::size_t>(count));
        position_ += taken.size();
        return taken;
    }
    std::string_view text(std::uint64_t count) { return text_of(bytes(count)); }

    // The text before the next zero byte, which is consumed too. Fails when there is none.
    std::string_view terminated_text() {
        const std::string_view found = text(text_of(rest()).find('\0'));
        skip(1);
        return found;
    }

    // A reader confined to the next `count` bytes.
    byte_reader sub_reader(std::uint64_t count) {
        byte_reader part(bytes(count));
        part.ok_ = ok_;
        return part;
    }

    bool skip(std::uint64_t count) {
        bytes(count);
        return ok_;
    }
    bool seek(std::uint64_t position) {
        if (ok_)
            position_ = 0;
        return skip(position);
    }

    // Consumes `magic` when it comes next. Other bytes are left alone and are no failure.
    bool skip_magic(std::string_view magic) { return text_of(rest()).starts_with(magic) && skip(magic.size()); }

    void fail() {
        ok_ = false;
        position_ = bytes_.size();
    }

private:
    std::uint64_t little_endian(std::size_t size) {
        std::uint64_t value = 0;
        int shift = 0;
        for (std::byte byte : bytes(size)) {
            value |= std::to_integer<std::uint64_t>(byte) << shift;
            shift += 8;
        }
        return value;
    }
    std::uint64_t big_endian(std::size_t size) {
        std::uint64_t value = 0;
        for (std::byte byte : bytes(size))
            value = value << 8 | std::to_integer<std::uint64_t>(byte);
        return value;
    }

    std::span<const std::byte> bytes_;
    std::size_t position_ = 0;
    bool ok_ = true;
};
