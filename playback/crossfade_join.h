// Where a crossfade's successor begins: at a byte of the outgoing session's output stream. The successor starts a
// little before that point and writes silence ahead of its first sample until the sample falls on it, so that the
// join is exact however late either thread runs. Made and withdrawn on the outgoing session's thread, which owns the
// output; read on the successor's.
#pragma once

#include "contracts/audio_format.h"
#include "contracts/output.h"

#include <mutex>
#include <optional>

class crossfade_join {
public:
    crossfade_join(output& outgoing, const audio_format& format, std::int64_t point_bytes)
        : outgoing_(&outgoing), bytes_per_second_(format.bytes_per_second()), point_bytes_(point_bytes) {}

    // How long the outgoing output plays until it reaches the point; none once it has been withdrawn.
    std::optional<double> seconds_to_point();
    // Called before the outgoing output goes.
    void withdraw();

private:
    std::mutex lock_;
    output* outgoing_;
    const int bytes_per_second_;
    const std::int64_t point_bytes_;
};
