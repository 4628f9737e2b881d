#include "shared/network/icy_demuxer.h"

#include "common/core/text.h"

#include <algorithm>

namespace {

constexpr std::size_t bytes_per_length_unit = 16;

// Nothing escapes an apostrophe in a title, so only one before a semicolon, or the last one, ends it.
std::optional<std::string_view> title_in(std::string_view text) {
    constexpr std::string_view key = "StreamTitle='";
    while (!text.empty() && !starts_with_ignoring_case(text, key))
        text.remove_prefix(1);
    text.remove_prefix(std::min(key.size(), text.size()));
    std::size_t end = std::min(text.find("';"), text.rfind('\''));
    return end == text.npos ? std::nullopt : std::optional(text.substr(0, end));
}

} // namespace

void icy_demuxer::feed(std::string_view bytes, receiver& target) {
    if (interval_ == 0)
        return target.on_audio(bytes);
    while (!bytes.empty()) {
        std::size_t audio = std::size_t(std::min<std::int64_t>(audio_left_, bytes.size()));
        if (audio > 0)
            target.on_audio(bytes.substr(0, audio));
        audio_left_ -= audio;
        bytes.remove_prefix(audio > 0 ? audio : feed_block(bytes, target));
    }
}

// Returns how many of the bytes belong to the block.
std::size_t icy_demuxer::feed_block(std::string_view bytes, receiver& target) {
    unsigned char length = block_.empty() ? bytes.front() : block_.front();
    std::size_t size = 1 + length * bytes_per_length_unit;
    std::size_t taken = std::min(size - block_.size(), bytes.size());
    block_ += bytes.substr(0, taken);
    if (block_.size() == size) {
        target.on_metadata(title_in(std::string_view(block_).substr(1)));
        block_.clear();
        audio_left_ = interval_;
    }
    return taken;
}
