/*
 * Leads system timer ticks back to objects: `set` lists the object once the system has given it an
 * id, `dispatch` finds it by that id, and `kill` takes it off the list.
 */
#include "common/core/timer.h"

#include <algorithm>
#include <vector>

namespace {

// Never destroyed: static timers stop themselves while the process ends, in any order.
std::vector<timer*>& running_timers() {
    static auto* timers = new std::vector<timer*>;
    return *timers;
}

} // namespace

timer::~timer() {
    kill();
}

bool timer::set(unsigned milliseconds) {
    kill();
    id_ = SetTimer(nullptr, 0, milliseconds, dispatch);
    if (id_)
        running_timers().push_back(this);
    return is_running();
}

void timer::kill() {
    if (!id_)
        return;
    KillTimer(nullptr, id_);
    std::erase(running_timers(), this);
    id_ = 0;
}

void CALLBACK timer::dispatch(HWND, UINT, UINT_PTR id, DWORD) {
    // A tick still queued when its timer is killed finds no entry and is dropped.
    const auto fired = std::ranges::find(running_timers(), id, &timer::id_);
    if (fired != running_timers().end())
        (*fired)->on_timer();
}
