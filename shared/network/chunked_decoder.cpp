/*
 * A state machine that keeps its place between calls, so a size line or a chunk may be split
 * anywhere. Bytes are copied in bulk while a chunk has some left, and are otherwise gathered one
 * by one into a line. Once ended, it ignores further input.
 */
#include "shared/network/chunked_decoder.h"

#include "common/core/text.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr std::size_t max_line_size = 1024;

} // namespace

std::string chunked_decoder::decode(std::string_view bytes) {
    std::string body;
    while (!bytes.empty() && !ended_) {
        std::size_t taken = 1;
        if (left_in_chunk_ > 0) {
            taken = std::size_t(std::min<std::uint64_t>(left_in_chunk_, bytes.size()));
            body += bytes.substr(0, taken);
            left_in_chunk_ -= taken;
        } else if (bytes.front() == '\n') {
            end_line();
        } else {
            line_ += bytes.front();
            ended_ = line_.size() > max_line_size;
        }
        bytes.remove_prefix(taken);
    }
    return body;
}

// An empty line closes a chunk's data; any other gives the size of the next chunk.
void chunked_decoder::end_line() {
    if (std::string_view size = trimmed(line_); !size.empty()) {
        // Stops at the first character that is not a hex digit, so "1a;x=y" gives 26. Without
        // digits, or on overflow, the count stays 0, which ends the body as a last chunk does.
        std::from_chars(size.data(), size.data() + size.size(), left_in_chunk_, 16);
        ended_ = left_in_chunk_ == 0;
    }
    line_.clear();
}
