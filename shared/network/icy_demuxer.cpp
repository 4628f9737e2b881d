#include "shared/network/icy_demuxer.h"

#include "common/core/text.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr std::size_t bytes_per_length_unit = 16;

// What follows a "';" that ends the title: nothing but the block's padding, or the next field, as "StreamUrl='".
bool ends_title(std::string_view rest) {
    while (!rest.empty() && (rest.back() == '\0' || rest.back() == ' ' || rest.back() == '\r' || rest.back() == '\n'))
        rest.remove_suffix(1);
    std::size_t name = 0;
    while (name < rest.size() && (std::isalnum(static_cast<unsigned char>(rest[name])) || rest[name] == '_'))
        ++name;
    return rest.empty() || (name > 0 && rest.substr(name).starts_with("='"));
}

// Nothing escapes an apostrophe in a title, so the "';" that ends it is the one before the next field or the end of
// the block; without one, the last apostrophe ends it.
std::optional<std::string_view> title_in(std::string_view text) {
    constexpr std::string_view key = "StreamTitle='";
    while (!text.empty() && !starts_with_ignoring_case(text, key))
        text.remove_prefix(1);
    text.remove_prefix(std::min(key.size(), text.size()));
    for (std::size_t end = text.find("';"); end != text.npos; end = text.find("';", end + 1))
        if (ends_title(text.substr(end + 2)))
            return text.substr(0, end);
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
