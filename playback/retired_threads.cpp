#include "playback/retired_threads.h"

namespace {

constexpr unsigned reaping_interval_ms = 100;

} // namespace

retired_threads& retired_threads::instance() {
    static retired_threads list;
    return list;
}

retired_threads::retired_threads() {
    set(reaping_interval_ms);
}

// No thread can end while a library unloads, so waiting here for a session that was retired too late would hang.
retired_threads::~retired_threads() {
    for (auto& session : sessions_)
        static_cast<void>(session.release());
}

void retired_threads::add(std::unique_ptr<playback_thread> session) {
    auto_sync guard(lock_);
    sessions_.push_back(std::move(session));
}

void retired_threads::end_all() {
    session_list ending = take_all();
    for (auto& session : ending)
        session->control().abort();
}

retired_threads::session_list retired_threads::take_all() {
    auto_sync guard(lock_);
    return std::exchange(sessions_, {});
}

void retired_threads::on_timer() {
    auto_sync guard(lock_);
    std::erase_if(sessions_, [](const auto& session) { return session->is_finished(); });
}
