/*
 * Two process-wide atomics hold the closing flag and the generation count, while each thread keeps
 * its own chain of nested scopes. `is_set` walks that chain from `innermost` outwards through
 * `outer`, on the calling thread alone, so it takes no lock.
 */
#include "common/core/stop_signal.h"

#include <atomic>

namespace stop_signal {

namespace {

std::atomic<bool> closing = false;
std::atomic<unsigned> downloads_given_up = 0;
thread_local const thread_scope* innermost = nullptr;

} // namespace

void close_program() {
    closing = true;
}

bool is_program_closing() {
    return closing;
}

void give_up_downloads() {
    ++downloads_given_up;
}

unsigned download_generation() {
    return downloads_given_up;
}

bool is_set() {
    if (innermost && closing)
        return true;
    for (const thread_scope* scope = innermost; scope; scope = scope->outer())
        if (scope->says_stop())
            return true;
    return false;
}

thread_scope::thread_scope(std::function<bool()> is_stopped) : is_stopped_(std::move(is_stopped)), outer_(innermost) {
    innermost = this;
}

thread_scope::~thread_scope() {
    innermost = outer_;
}

} // namespace stop_signal
