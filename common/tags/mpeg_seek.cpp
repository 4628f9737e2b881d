#include "common/tags/mpeg_seek.h"

#include "common/tags/mpeg_frame.h"
#include "common/tags/stream_bytes.h"

#include <algorithm>
#include <cmath>

bool mpeg_seek::init(int start) {
    *this = {};
    start_ = start;
    return true;
}

std::int64_t mpeg_seek::seek(stream* source, double seconds) {
    if (!(seconds > 0))
        return start_ + table_.front();
    if (seconds_ < seconds && source) {
        const stream_position_guard restore(*source);
        char block[2048];
        const bool positioned = source->seek(start_ + base_ + std::ssize(pending_), SEEK_SET) == 0;
        for (int got; positioned && seconds_ < seconds && (got = source->read(block, sizeof block)) > 0;)
            write(std::string_view(block, got));
    }
    if (seconds >= seconds_)
        return start_ + table_.back();

    const std::size_t frames = table_.size() - 1;
    const auto frame = static_cast<std::size_t>(std::nearbyint(seconds / seconds_ * frames + 0.5));
    return start_ + table_[std::min(frame, frames)];
}

void mpeg_seek::write(std::string_view bytes) {
    pending_ += bytes;
    std::size_t at = 0;
    while (at + mpeg_frame::header_size <= pending_.size()) {
        const auto frame = parse_mpeg_frame(std::string_view(pending_).substr(at));
        if (!frame || frame->layer == 1) {
            ++at;
            continue;
        }
        if (at + frame->length > pending_.size())
            break;
        table_.back() = base_ + at;
        at += frame->length;
        table_.push_back(base_ + at);
        seconds_ += frame->seconds();
    }
    pending_.erase(0, at);
    base_ += at;
}
