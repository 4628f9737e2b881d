// The `play_callback` components that hear one session. Belongs to that session's thread.
#pragma once

#include "common/core/core.h"
#include "contracts/play_callback.h"

#include <vector>

// Collects, once at construction, the play_callback components whose player is the given one; a
// component registered later is not heard. report calls one member function on each of them in the
// order collected, with the session pointer ahead of the given arguments, so the session must
// still exist then.
class callback_list {
public:
    callback_list(const playback_thread& session, const play_manager* player) : session_(&session) {
        for (auto callback : components<play_callback>())
            if (callback->get_player() == player)
                callbacks_.push_back(std::move(callback));
    }

    // `report(&play_callback::on_seek, position)`
    template <class Operation, class... Arguments>
    void report(Operation operation, const Arguments&... arguments) const {
        for (const auto& callback : callbacks_)
            (callback.get()->*operation)(session_, arguments...);
    }

private:
    const playback_thread* session_;
    std::vector<component_ptr<play_callback>> callbacks_;
};
