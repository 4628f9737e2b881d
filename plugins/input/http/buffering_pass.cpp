#include "plugins/input/http/buffering_pass.h"

using namespace std::chrono_literals;

namespace {

constexpr auto report_interval = 100ms;
constexpr std::int64_t least_progress_bytes = 1024;

// A live station that has let the buffer run dry and still sends nothing is off the air. One that is just starting or
// has begun to send again, and the server of a file, are waited for longer.
constexpr auto first_live_patience = 1100ms;
constexpr auto patience = 5000ms;

} // namespace

buffering_pass::buffering_pass(std::int64_t received_bytes, bool was_on_air)
    : next_report_(clock::now() + report_interval),
      deadline_(clock::now() + (was_on_air ? first_live_patience : patience)), bytes_at_last_progress_(received_bytes) {
}

bool buffering_pass::is_report_due() {
    if (clock::now() < next_report_)
        return false;
    next_report_ = clock::now() + report_interval;
    return true;
}

bool buffering_pass::has_stalled(std::int64_t received_bytes) {
    if (received_bytes >= bytes_at_last_progress_ + least_progress_bytes) {
        bytes_at_last_progress_ = received_bytes;
        deadline_ = clock::now() + patience;
    }
    return clock::now() > deadline_;
}
