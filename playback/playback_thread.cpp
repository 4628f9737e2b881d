/*
 * Runs one playback session on a thread of its own. `start` creates the thread, and `run` sets its
 * priority and stays in the session loop until that ends. The shared pointer to the core keeps it
 * alive as long as this session exists.
 */
#include "playback/playback_thread.h"

#include "common/core/core.h"
#include "common/core/stop_signal.h"
#include "contracts/playback_settings.h"
#include "playback/engine_core.h"
#include "playback/session_loop.h"

namespace {

int configured_thread_priority() {
    auto settings = first_component<playback_settings>();
    switch (settings ? settings->get_priority() : playback_priority::normal) {
    case playback_priority::above_normal:
        return THREAD_PRIORITY_ABOVE_NORMAL;
    case playback_priority::highest:
        return THREAD_PRIORITY_HIGHEST;
    case playback_priority::time_critical:
        return THREAD_PRIORITY_TIME_CRITICAL;
    default:
        return THREAD_PRIORITY_NORMAL;
    }
}

} // namespace

playback_thread::playback_thread(std::shared_ptr<engine_core> core, list_info track, play_manager* owner,
                                 std::shared_ptr<crossfade_join> join)
    : core_(std::move(core)), first_track_(std::move(track)), join_(std::move(join)), owner_(owner) {}

// The thread uses the members, so it has to end before they are destroyed.
playback_thread::~playback_thread() {
    control_.abort();
    wait();
}

bool playback_thread::start() {
    // Cleared before the thread exists, since a short run could otherwise set it first and be
    // overwritten. If creation fails, the end is published here because `run` never will.
    finished_ = false;
    if (create())
        return true;
    control_.publish_end();
    finished_ = true;
    return false;
}

const playback_core* playback_thread::core() const {
    return core_.get();
}

bool playback_thread::hand_over(const list_info& next, std::shared_ptr<crossfade_join> join) {
    return core_->play_successor(*this, next, std::move(join));
}

int playback_thread::run() {
    priority(configured_thread_priority());
    // A station that is still connecting or sending its first audio is given up at a stop.
    const stop_signal::thread_scope scope([this] { return !control_.is_playing(); });
    // The track and the join are moved out, so a session can run only once. The loop object is
    // gone before `finished_` is set.
    session_loop(*this, std::move(first_track_), std::move(join_)).run();
    finished_ = true;
    return 0;
}
