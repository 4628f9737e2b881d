/*
 * Finds an ID3v2 tag in a stream, splits it into frames and renders frames back into a tag.
 * read_header checks the ten bytes at either end, load_id3v2_tag_at works out the tag's extent,
 * and read_body tries one or more layouts through read_frames, which draws its bytes from a
 * body_reader. Frames keep their data and flags as stored, so that a rewrite can copy them;
 * frame_content strips what the flags add. The result is marked as understood only if everything
 * in the tag was accounted for.
 */
#include "common/tags/id3v2_tag.h"

#include "common/core/byte_reader.h"
#include "common/tags/stream_bytes.h"

#include <algorithm>

namespace {

enum tag_flag : std::uint8_t {
    tag_unsynchronised = 0x80,
    tag_extended_header = 0x40, // in version 2: compressed
    tag_footer = 0x10,
    tag_undefined_flags = 0x0f,
};

// The same bit means different things: 0x40 is encryption in version 3 and grouping in version 4,
// so flags can only be read along with the tag's version.
enum frame_flag : std::uint16_t {
    v3_compressed = 0x80,
    v3_encrypted = 0x40,
    v3_grouped = 0x20,
    v4_grouped = 0x40,
    v4_compressed = 0x08,
    v4_encrypted = 0x04,
    v4_unsynchronised = 0x02,
    v4_data_length = 0x01,
};

constexpr int syncsafe_bits = 7;
constexpr int plain_bits = 8;
// Four bytes of seven bits each hold 28 bits, so this is the largest size that a tag header can
// state.
constexpr std::size_t largest_body = (1 << 28) - 1;

// Reads the highest byte first. The bytes 00 00 02 01 are 257 with seven bits a byte and 513 with
// eight.
std::uint32_t read_number(byte_reader& in, int bytes, int bits_per_byte) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = value << bits_per_byte | (in.u8() & ((1 << bits_per_byte) - 1));
    return value;
}

// The reverse of read_number. Bits beyond the given width are dropped, so the caller has to keep
// the value in range.
void append_number(std::string& out, std::size_t value, int bytes, int bits_per_byte) {
    for (int i = bytes - 1; i >= 0; --i)
        out += static_cast<char>(value >> (i * bits_per_byte) & ((1 << bits_per_byte) - 1));
}

struct tag_header {
    int version = 0;
    std::uint8_t flags = 0;
    int body_size = 0;
    bool well_formed = false;

    // A footer is as long as the header and is not part of body_size: a body of 1000 bytes makes a
    // tag of 1020 with a footer, and 1010 without.
    int total_size() const { return body_size + id3v2_header_size * (flags & tag_footer ? 2 : 1); }
};

std::optional<tag_header> read_header(stream& source, std::int64_t position, std::string_view magic) {
    const std::string bytes = read_bytes_at(source, position, id3v2_header_size);
    byte_reader in(bytes);
    if (bytes.size() != id3v2_header_size || !in.skip_magic(magic))
        return std::nullopt;
    tag_header header{.version = in.u8()};
    // The revision number, which changes nothing here.
    in.skip(1);
    header.flags = in.u8();
    header.body_size = read_number(in, 4, syncsafe_bits);
    // A size byte of 0x80 or more is not syncsafe. The size is still worked out from the lower
    // bits, but the tag will not count as understood.
    header.well_formed = !(header.flags & tag_undefined_flags) &&
                         std::all_of(bytes.end() - 4, bytes.end(), [](unsigned char byte) { return byte < 0x80; });
    return header;
}

// Looks at the stored byte before, not at the result, so only one zero goes after each 0xff: FF 00
// 00 becomes FF 00.
std::string reverse_unsynchronisation(std::string_view bytes) {
    std::string result;
    result.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size(); ++at)
        if (bytes[at] != '\0' || at == 0 || bytes[at - 1] != '\xff')
            result += bytes[at];
    return result;
}

// The body of a tag as its frames see it, read from the stream only as far as they need. A header can claim far more
// than its frames take, over a hole in a file say; the rest is padding, which is looked at without being kept.
class body_reader {
public:
    body_reader(stream& source, std::int64_t start, std::int64_t size, bool unsynchronised)
        : source_(source), position_(start), end_(start + size), unsynchronised_(unsynchronised) {}

    // Fewer bytes where the body ends.
    std::string take(std::size_t count) {
        std::string taken;
        // Grows only with the bytes that arrive, so a huge count from a damaged frame header does
        // not reserve memory in advance.
        while (taken.size() < count && fill()) {
            const std::size_t part = std::min(count - taken.size(), held_.size() - at_);
            taken.append(held_, at_, part);
            at_ += part;
        }
        return taken;
    }

    // False where the body ends first.
    bool skip(std::uint64_t count) {
        while (count > 0 && fill()) {
            const std::size_t part = static_cast<std::size_t>(std::min<std::uint64_t>(count, held_.size() - at_));
            at_ += part;
            count -= part;
        }
        return count == 0;
    }

    // Nothing at the end of the body.
    std::optional<char> peek() { return fill() ? std::optional(held_[at_]) : std::nullopt; }

    // Uses up the body, one block at a time. A body with nothing left counts as zero.
    bool rest_is_zero() {
        while (fill()) {
            if (held_.find_first_not_of('\0', at_) != std::string::npos)
                return false;
            at_ = held_.size();
        }
        return true;
    }

    // False when the stream ended before the body.
    bool complete() const { return complete_; }

private:
    // False at the end of the body.
    bool fill() {
        constexpr std::int64_t block_size = 1 << 20;
        if (at_ < held_.size())
            return true;
        held_.clear();
        at_ = 0;
        // A block can be empty once restored, when it is a lone zero after 0xff, so reading goes
        // on until something is held or the body ends.
        while (held_.empty() && position_ < end_) {
            const auto wanted = static_cast<std::size_t>(std::min(block_size, end_ - position_));
            const std::string stored = read_bytes_at(source_, position_, wanted);
            if (stored.size() != wanted) {
                complete_ = false;
                // Stops further reads; the bytes that did arrive are still handed out.
                position_ = end_;
            }
            position_ += std::ssize(stored);
            restore(stored);
        }
        return !held_.empty();
    }

    // A zero after 0xff was put there by unsynchronisation.
    void restore(std::string_view stored) {
        if (!unsynchronised_) {
            held_.assign(stored);
            return;
        }
        for (const char byte : stored) {
            if (byte != '\0' || !follows_ff_)
                held_ += byte;
            // Kept from block to block, since 0xff can end one block and its zero begin the next.
            follows_ff_ = byte == '\xff';
        }
    }

    stream& source_;
    std::int64_t position_;
    std::int64_t end_;
    bool unsynchronised_;
    bool follows_ff_ = false;
    bool complete_ = true;
    std::string held_;
    // The next byte of held_ to hand out; position_ is that of the next block in the stream.
    std::size_t at_ = 0;
};

// In version 3 the size is a plain number that leaves out its own four bytes; in version 4 it is
// syncsafe and includes them. A size of 6 thus skips 6 more bytes in version 3 and 2 in version 4.
// The maximum keeps a size below 4 from wrapping around.
bool skip_extended_header(body_reader& body, int version) {
    constexpr std::uint32_t size_field = 4;
    const std::string size_bytes = body.take(size_field);
    byte_reader in(size_bytes);
    if (version == 3)
        return body.skip(in.u32_be()) && in.ok();
    return body.skip(std::max(read_number(in, size_field, syncsafe_bits), size_field) - size_field) && in.ok();
}

// How the frames of a tag are stored.
struct frame_layout {
    int size_bits;
    bool body_unsynchronised = false;
    // Added to the flags of each frame, for what the tag's header says of all of them.
    std::uint16_t implied_flags = 0;
};

void read_frames(stream& source, std::int64_t start, const tag_header& header, frame_layout layout, id3v2_tag& tag) {
    body_reader body(source, start + id3v2_header_size, header.body_size, layout.body_unsynchronised);
    // A tag can be read several times with different layouts, so each reading starts afresh.
    tag.frames.clear();
    tag.understood = false;
    if (header.flags & tag_extended_header && !skip_extended_header(body, header.version))
        return;

    // Version 2 has three bytes each for id and size and no flags, 6 in all; later versions have
    // four each and two of flags, 10 in all.
    const int field_size = header.version == 2 ? 3 : 4;
    const std::size_t frame_header_size = 2 * field_size + (header.version == 2 ? 0 : 2);
    for (;;) {
        // No frame id begins with a zero, so a zero starts the padding. Anything else after it
        // leaves the tag not understood.
        const std::optional<char> next = body.peek();
        if (!next || *next == '\0') {
            tag.understood = body.rest_is_zero();
            break;
        }
        const std::string frame_header = body.take(frame_header_size);
        byte_reader in(frame_header);
        const std::string_view id = in.text(field_size);
        const std::uint32_t size = read_number(in, field_size, layout.size_bits);
        const std::uint16_t flags = header.version == 2 ? 0 : in.u16_be() | layout.implied_flags;
        std::string data = body.take(size);
        // A frame cut off by the end of the body ends the reading. The frames before it stay, but
        // the tag is not understood.
        if (!in.ok() || data.size() != size)
            break;
        tag.frames.push_back({std::string(id), flags, std::move(data)});
    }
    // The stream failed midway, so even the frames already read are given up.
    if (!body.complete()) {
        tag.frames.clear();
        tag.understood = false;
    }
}

void read_body(stream& source, std::int64_t start, const tag_header& header, id3v2_tag& tag) {
    // Up to version 3 this covers the body as a whole, and frame sizes count the restored bytes.
    // In version 4 it is a matter of each frame, whose size counts the stored bytes; the flag is
    // passed on to the frames for frame_content to act on.
    const bool unsynchronised = header.flags & tag_unsynchronised;
    if (header.version < 4)
        return read_frames(source, start, header, {plain_bits, unsynchronised}, tag);

    read_frames(source, start, header, {syncsafe_bits, false, unsynchronised ? v4_unsynchronised : frame_flag{}}, tag);
    // Some programs call their tags version 4, but unsynchronise them or count their frames as in version 3.
    for (int size_bits : {syncsafe_bits, plain_bits}) {
        if (tag.understood)
            return;
        // Works on a copy, so that a failed attempt leaves the frames of the first reading in
        // place. Sizes below 128 are the same in both countings; 00 00 01 00 is 128 in one and 256
        // in the other.
        id3v2_tag attempt = tag;
        read_frames(source, start, header, {size_bits, unsynchronised}, attempt);
        if (attempt.understood)
            tag = std::move(attempt);
    }
}

// `header` has been read at `start`, or, for a tag with a footer, at the end of the stream.
std::optional<id3v2_tag> load_id3v2_tag_at(stream& source, const tag_header& header, std::int64_t start) {
    const std::int64_t file_size = source.get_size();
    id3v2_tag tag{.version = header.version, .start = start, .understood = false};
    tag.end = tag.start + header.total_size();

    const bool compressed = tag.version == 2 && header.flags & tag_extended_header;
    // Such a tag is returned without frames and not understood, but with its extent. The start is
    // negative when a footer claims more than the file holds.
    if (tag.version < 2 || compressed || tag.start < 0 || tag.end > file_size)
        return tag;
    read_body(source, tag.start, header, tag);

    // The header and footer must both be where the size puts them, or the extent cannot be relied
    // on.
    const bool lacks_footer = header.flags & tag_footer && !read_header(source, tag.end - id3v2_header_size, "3DI");
    const bool lacks_header = tag.start > 0 && !read_header(source, tag.start, "ID3");
    // Must follow read_body, which sets the mark by the frames alone.
    if (!header.well_formed || tag.version > 4 || lacks_footer || lacks_header)
        tag.understood = false;
    return tag;
}

} // namespace

std::optional<int> leading_id3v2_size(stream& source) {
    const auto header = read_header(source, 0, "ID3");
    if (!header)
        return 0;
    return header->well_formed ? std::optional(header->total_size()) : std::nullopt;
}

std::optional<id3v2_tag> load_id3v2_tag(stream& source) {
    if (const auto header = read_header(source, 0, "ID3"))
        return load_id3v2_tag_at(source, *header, 0);
    return load_appended_id3v2_tag(source);
}

std::optional<id3v2_tag> load_appended_id3v2_tag(stream& source) {
    const std::int64_t file_size = source.get_size();
    auto header = read_header(source, file_size - id3v2_header_size, "3DI");
    if (!header || header->version < 4)
        return std::nullopt;
    // Set before total_size is asked, so that both ends count: a footer with a body of 500 bytes
    // puts the start 520 before the end of the file.
    header->flags |= tag_footer;
    return load_id3v2_tag_at(source, *header, file_size - header->total_size());
}

std::optional<std::string> frame_content(const id3v2_frame& frame, int version) {
    const bool is_v3 = version == 3;
    if (frame.flags & (is_v3 ? v3_compressed | v3_encrypted : v4_compressed | v4_encrypted))
        return std::nullopt;
    // Comes before the erasing below, because unsynchronisation covers the whole data, with the
    // group byte and the length in front.
    std::string content =
        !is_v3 && frame.flags & v4_unsynchronised ? reverse_unsynchronisation(frame.data) : frame.data;
    const std::size_t group_size = frame.flags & (is_v3 ? v3_grouped : v4_grouped) ? 1 : 0;
    const std::size_t length_size = !is_v3 && frame.flags & v4_data_length ? 4 : 0;
    // With flags 0x41 in version 4, five bytes go: one for the group and four for the length.
    // Shorter data becomes empty.
    return content.erase(0, group_size + length_size);
}

std::optional<std::string> render_id3v2_tag(const id3v2_tag& tag) {
    constexpr std::size_t new_padding = 1024;
    constexpr std::size_t most_padding = 4096;
    if (tag.frames.empty())
        return std::string();

    std::string body;
    for (const id3v2_frame& frame : tag.frames) {
        body += frame.id;
        append_number(body, frame.data.size(), 4, tag.version == 3 ? plain_bits : syncsafe_bits);
        append_number(body, frame.flags, 2, plain_bits);
        body += frame.data;
    }
    // What the old tag leaves for padding. An old tag of 2058 bytes and frames of 1500 leave 548,
    // and the new tag is just as long. When the frames do not fit, or 4096 bytes or more would be
    // left, the padding is 1024. A footer's space counts as spare, as none is written.
    const std::int64_t spare = tag.end - tag.start - id3v2_header_size - std::ssize(body);
    body.append(spare >= 0 && spare < std::int64_t{most_padding} ? spare : new_padding, '\0');
    // Also keeps each frame's size within its 28 bits, as no frame is larger than the body.
    if (body.size() > largest_body)
        return std::nullopt;

    // The tag's flags are zero: frames of version 3 were restored when read, and those of version
    // 4 carry their own flags.
    std::string header{'I', 'D', '3', static_cast<char>(tag.version), 0, 0};
    append_number(header, body.size(), 4, syncsafe_bits);
    return header + body;
}
