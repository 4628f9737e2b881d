// Ends the waits that a thread makes on someone else's behalf, such as a station that is connecting or an address that
// is being fetched, once nobody wants their result: when the program closes, or when the owner of the thread has
// said so. Safe on any thread.
#pragma once

#include "common/export.h"

#include <functional>

namespace stop_signal {

// For the host, as the player begins to close. Never undone.
VUMO_API void close_program();
VUMO_API bool is_program_closing();

// Ends the waits of `download` that have begun by now, as when the user asks to close while they hold a playlist. A
// thread scope that compares `download_generation` gives up the later ones of its work too.
VUMO_API void give_up_downloads();
// Changes at every `give_up_downloads`.
VUMO_API unsigned download_generation();

// Whether the calling thread's waits should end now: inside a scope, once the program closes or a scope says so.
// Outside every scope a thread waits as long as its own calls say.
VUMO_API bool is_set();

// While this lives, the waits of the thread that made it end once `is_stopped` answers true. Made and destroyed on
// that thread; scopes nest.
class VUMO_API thread_scope {
public:
    explicit thread_scope(std::function<bool()> is_stopped);
    ~thread_scope();
    thread_scope(const thread_scope&) = delete;
    thread_scope& operator=(const thread_scope&) = delete;

    bool says_stop() const { return is_stopped_(); }
    const thread_scope* outer() const { return outer_; }

private:
    std::function<bool()> is_stopped_;
    const thread_scope* outer_;
};

} // namespace stop_signal
