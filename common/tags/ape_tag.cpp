#include "common/tags/ape_tag.h"

#include "common/core/byte_reader.h"
#include "common/core/text.h"
#include "common/tags/stream_bytes.h"

#include <algorithm>

namespace {

constexpr std::string_view magic = "APETAGEX";
constexpr std::uint32_t version_1 = ape_version_1;
constexpr std::uint32_t version_2 = ape_version_2;
constexpr std::uint32_t has_header_flag = 1u << 31;
constexpr std::uint32_t is_header_flag = 1u << 29;
// Of a header or a footer.
constexpr std::uint32_t block_size = 32;
constexpr std::uint32_t largest_tag = 256 << 20;

bool is_key(std::string_view key) {
    constexpr std::size_t longest_key = 255;
    return !key.empty() && key.size() <= longest_key &&
           std::ranges::all_of(key, [](unsigned char letter) { return letter >= ' '; });
}

// Stops at the first damaged item, and returns the number of sound ones before it.
std::uint32_t read_items(std::string_view bytes, const ape_footer& footer, tag_items& items) {
    byte_reader in(bytes);
    std::uint32_t count = 0;
    for (; count < footer.item_count; ++count) {
        const std::uint32_t length = in.u32_le();
        const std::uint32_t flags = in.u32_le();
        const std::string key(in.terminated_text());
        std::string value(in.text(length));
        if (!in.ok() || !is_key(key))
            break;
        if (value.empty())
            continue;
        if (footer.version == version_1)
            items.set_item_with_priority({key, to_utf8(from_ansi(value.c_str())), 0, item_priority::ape_v1});
        else
            items.set_item_with_priority({key, std::move(value), flags, item_priority::ape_v2});
    }
    return count;
}

void append_u32(std::string& bytes, std::size_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        bytes += static_cast<char>(value >> shift);
}

class tag_builder {
public:
    void add_item(std::string_view key, std::string_view value, std::uint32_t flags) {
        append_u32(items_, value.size());
        append_u32(items_, flags);
        items_.append(key).append(1, '\0').append(value);
        ++count_;
    }

    const std::string& items() const { return items_; }

    std::string block(std::uint32_t version, std::uint32_t flags) const {
        std::string bytes(magic);
        append_u32(bytes, version);
        append_u32(bytes, items_.size() + block_size);
        append_u32(bytes, count_);
        append_u32(bytes, flags);
        bytes.resize(block_size);
        return bytes;
    }

private:
    std::string items_;
    std::size_t count_ = 0;
};

} // namespace

std::optional<ape_footer> parse_ape_footer(std::string_view bytes) {
    if (bytes.size() < block_size)
        return std::nullopt;
    byte_reader in(bytes.substr(bytes.size() - block_size));
    if (!in.skip_magic(magic))
        return std::nullopt;
    const ape_footer footer{
        .version = in.u32_le(), .size = in.u32_le(), .item_count = in.u32_le(), .flags = in.u32_le()};
    return footer.version == version_1 || footer.version == version_2 ? std::optional(footer) : std::nullopt;
}

std::optional<std::int64_t> read_ape_tag(stream& source, std::int64_t end, const ape_footer& footer, tag_items& items) {
    if (footer.size < block_size || footer.size > largest_tag || footer.size > end)
        return end;
    const std::int64_t items_start = end - footer.size;
    const std::size_t items_size = footer.size - block_size;
    const std::size_t header_room = footer.version == version_2 && items_start >= block_size ? block_size : 0;
    const std::string bytes = read_bytes_at(source, items_start - header_room, header_room + items_size);
    if (bytes.size() != header_room + items_size)
        return std::nullopt;

    const auto header = parse_ape_footer(std::string_view(bytes).substr(0, header_room));
    const bool has_header =
        header && header->version == version_2 && (footer.flags & has_header_flag || header->flags & is_header_flag);
    const bool has_items = read_items(std::string_view(bytes).substr(header_room), footer, items) > 0;
    if (has_header)
        return items_start - block_size;
    return has_items || items_size == 0 ? items_start : end;
}

std::string render_apev1_tag(const tag_items& items) {
    tag_builder tag;
    for (const tag_item& item : items)
        if (!item.value.empty())
            tag.add_item(item.key, (item.is_binary() ? item.value : to_ansi(from_utf8(item.text()))) + '\0', 0);
    return tag.items() + tag.block(version_1, 0);
}

std::string render_apev2_tag(const tag_items& items) {
    tag_builder tag;
    for (const tag_item& item : items)
        if (!item.value.empty())
            tag.add_item(item.key, item.value, item.flags);
    return tag.block(version_2, has_header_flag | is_header_flag) + tag.items() + tag.block(version_2, has_header_flag);
}
