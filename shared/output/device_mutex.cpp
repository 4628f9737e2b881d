/*
 * Waits for the device's mutex, and gives it up when the player's session stops.
 */
#include "shared/output/device_mutex.h"

#include "common/core/core.h"

bool device_mutex::acquire(DWORD timeout_ms) {
    const DWORD result = WaitForSingleObject(handle_.get(), timeout_ms);
    if (result == WAIT_ABANDONED)
        release();
    return result == WAIT_OBJECT_0;
}

play_manager* device_release_callback::get_player() {
    return core::get_player(true);
}

void device_release_callback::on_track_stop(const playback_thread* session, const list_info&, stop_reason reason) {
    // A late stop of an earlier session changes nothing, and a replaced track leaves the device
    // held.
    if (session_.compare_exchange_strong(session, nullptr) && reason != stop_reason::replaced)
        mutex_.release();
}
