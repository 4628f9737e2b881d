// Finds the frame at which a given time begins in MPEG audio of Layer II or III, by counting frames.
//
// The stream is scanned only as far as a request needs, and only once. Used by one thread, which must also be the only
// reader of the stream.
#pragma once

#include "common/export.h"

#include <cstdint>
#include <string>
#include <vector>

class stream;

class VUMO_API mpeg_seek {
public:
    virtual ~mpeg_seek() = default;

    // Begins a new stream whose first frame lies at `start`.
    bool init(int start);
    // The stream position of the frame for that time; past the end, that of the end of the last frame. The stream
    // stands where it stood.
    std::int64_t seek(stream* source, double seconds);

private:
    void write(std::string_view bytes);

    std::int64_t start_ = 0;
    // Relative to start_: where each frame begins, and last where the final one ends.
    std::vector<std::int64_t> table_{0};
    double seconds_ = 0;
    // What has been read but holds no whole frame yet, and its position relative to start_.
    std::string pending_;
    std::int64_t base_ = 0;
};
