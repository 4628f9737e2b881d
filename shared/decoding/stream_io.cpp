#include "shared/decoding/stream_io.h"

#include "common/core/byte_reader.h"
#include "common/core/file_replacement.h"
#include "common/core/paths.h"
#include "common/core/stop_signal.h"

#include <algorithm>

namespace {

constexpr DWORD network_poll_ms = 10;
constexpr int copy_block_size = 256 * 1024;

// False when no more will come, or when nobody wants it any more: a decoder that searches a station's bytes for
// audio that never comes would otherwise hold its session, and the program's exit, while the station sends.
bool wait_for_more(stream& source) {
    if (!is_network_address(source.path) || source.is_finished() || stop_signal::is_set() ||
        !(source.buffering || source.start()))
        return false;
    Sleep(network_poll_ms);
    return true;
}

} // namespace

int read_some(stream& source, void* buffer, int bytes) {
    for (bool more = bytes > 0; more;) {
        if (int count = source.read(buffer, bytes); count > 0)
            return count;
        more = wait_for_more(source);
    }
    // The last bytes may have come together with the end.
    return std::max(source.read(buffer, bytes), 0);
}

int read_some(bounded_source& source, void* buffer, int bytes) {
    if (source.allowance <= 0)
        return 0;
    const int count = read_some(*source.source, buffer, int(std::min<std::int64_t>(bytes, source.allowance)));
    source.allowance -= count;
    return count;
}

std::string read_bytes(stream& source, std::size_t count) {
    // Grown as the bytes come, since the count may be a damaged file's claim.
    std::string bytes;
    for (int got = 1; got > 0 && bytes.size() < count;) {
        std::size_t held = bytes.size();
        bytes.resize(held + std::min<std::size_t>(count - held, copy_block_size));
        got = read_some(source, bytes.data() + held, int(bytes.size() - held));
        bytes.resize(held + got);
    }
    return bytes;
}

std::string peek_bytes(stream& source, int count) {
    while (source.get_buffered() < count && wait_for_more(source)) {
    }
    std::string bytes(count, '\0');
    bytes.resize(std::max(source.peek(bytes.data(), count), 0));
    return bytes;
}

std::int64_t id3v2_tag_size(stream& source) {
    constexpr int header_size = 10;
    constexpr int has_footer = 0x10;
    const std::string header = peek_bytes(source, header_size);
    byte_reader in(header);
    if (!in.skip_magic("ID3") || !in.skip(2))
        return 0;
    const int flags = in.u8();
    std::int64_t size = 0;
    for (int digit = 0; digit < 4; ++digit)
        size = size << 7 | (in.u8() & 0x7F);
    return in.ok() ? size + (flags & has_footer ? 2 * header_size : header_size) : 0;
}

std::int64_t skip_id3v2_tag(stream& source) {
    const std::int64_t size = id3v2_tag_size(source);
    if (size == 0)
        return 0;
    if (source.can_seek())
        source.seek(size, SEEK_CUR);
    else
        for (std::int64_t left = size; left > 0; left -= copy_block_size)
            read_bytes(source, std::size_t(std::min<std::int64_t>(left, copy_block_size)));
    return size;
}

bool is_writable_file(stream& source) {
    return source.set_mode(L"r+b") && source.set_mode(L"rb");
}

bool copy_range(stream& source, std::int64_t start, std::int64_t end, file_replacement& target) {
    source.seek(start, SEEK_SET);
    for (std::int64_t at = start; at < end && target.ok(); at += copy_block_size) {
        std::size_t count = std::size_t(std::min<std::int64_t>(end - at, copy_block_size));
        std::string block = read_bytes(source, count);
        if (block.size() != count)
            return false;
        target.write(block);
    }
    return target.ok();
}

bool commit_under(stream& source, file_replacement& replacement) {
    const std::wstring path = source.path;
    source.close();
    bool replaced = replacement.commit();
    source.open(path.c_str());
    return replaced;
}
