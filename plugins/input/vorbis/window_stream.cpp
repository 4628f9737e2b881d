/*
 * Maps positions in the window to the base stream by adding the start of the range, and cuts reads
 * at its end.
 */
#include "plugins/input/vorbis/window_stream.h"

#include <algorithm>

void window_stream::attach(stream& base, byte_range range) {
    base_ = &base;
    range_ = range;
    main_player = base.main_player;
    path = base.path;
    base.seek(range.start, SEEK_SET);
}

int window_stream::seek(std::int64_t offset, int origin) {
    if (origin == SEEK_CUR)
        return base_->seek(offset, SEEK_CUR);
    return base_->seek((origin == SEEK_END ? range_.end : range_.start) + offset, SEEK_SET);
}

int window_stream::limited(int bytes) const {
    // With 10 bytes left, a request for 4096 becomes 10; beyond the end it becomes 0 rather than
    // negative.
    return int(std::max<std::int64_t>(std::min<std::int64_t>(bytes, range_.end - base_->tell()), 0));
}
