// The clock of one refill of a stream's buffer: when to report progress, and when to give the server up.
#pragma once

#include <chrono>
#include <cstdint>

class buffering_pass {
public:
    // `received_bytes` counts all the audio of the stream so far.
    buffering_pass(std::int64_t received_bytes, bool was_on_air);

    // True ten times a second.
    bool is_report_due();
    bool has_stalled(std::int64_t received_bytes);

private:
    using clock = std::chrono::steady_clock;

    clock::time_point next_report_;
    clock::time_point deadline_;
    std::int64_t bytes_at_last_progress_;
};
