/*
 * Keeps the waiting savings in two vectors held in step, where ids_[i] names entries_[i], and
 * walks them on a timer. The first entry added sets the timer, and a tick that finds none left
 * kills it. At its start time an entry gets a ripper window, opened or reused; at its end time
 * that window is stopped and the entry dropped. When the last entry ends with its window still
 * open, the event for all savings done is fired.
 */
#include "plugins/utility/vumo_ripper/ripper_schedule.h"

#include "common/core/core.h"
#include "common/core/text.h"
#include "common/core/utility.h"
#include "contracts/event_def.h"
#include "contracts/event_manager.h"
#include "plugins/utility/vumo_ripper/ripper_window.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr unsigned tick_milliseconds = 200;

// Tries the event definitions by index until one carries the id. A null component ends the search,
// so without such a definition nothing is fired.
void fire_all_saved() {
    for (int index = 0;; ++index) {
        const component_ptr<event_def> event(
            static_cast<event_def*>(core::enum_create_component(event_def::kind, index)));
        if (!event)
            return;
        if (std::memcmp(event->get_id(), &all_scheduled_saved_event_id, sizeof(GUID)) == 0) {
            if (auto events = first_component<event_manager>())
                events->fire(event_type::event, event.get(), event_manager::no_param);
            return;
        }
    }
}

} // namespace

ripper_schedule& ripper_schedule::instance() {
    static ripper_schedule schedule;
    return schedule;
}

// The digest of a counter, so that ids are the same in every run.
std::wstring ripper_schedule::next_id() {
    // Low byte first: 258 becomes 02 01 and six zero bytes. The id is always 32 hex digits, never
    // empty, so an empty id can mean "no schedule" in the windows.
    unsigned char counter[8];
    for (int index = 0; index < 8; ++index)
        counter[index] = static_cast<unsigned char>(id_counter_ >> (8 * index));
    ++id_counter_;
    unsigned char digest[16];
    utility::md5_encrypt(counter, sizeof counter, digest);
    std::wstring id;
    for (unsigned char byte : digest)
        id += format_wide(L"%02X", unsigned(byte));
    return id;
}

std::wstring ripper_schedule::add(const ripper_schedule_entry& entry) {
    std::wstring id = next_id();
    ids_.push_back(id);
    entries_.push_back(entry);
    if (entries_.size() == 1)
        set(tick_milliseconds);
    return id;
}

void ripper_schedule::update(const std::wstring& id, const ripper_schedule_entry& entry) {
    const auto found = std::ranges::find(ids_, id);
    if (found == ids_.end())
        return;
    ripper_schedule_entry& stored = entries_[found - ids_.begin()];
    // An entry built from a window's fields has started false; without the old flag a running
    // saving would be started again at the next tick.
    const bool started = stored.started;
    stored = entry;
    stored.started = started;
}

void ripper_schedule::remove(const std::wstring& id) {
    const auto found = std::ranges::find(ids_, id);
    if (found == ids_.end())
        return;
    // The position comes from found, which points into ids_, so ids_ has to be erased last.
    entries_.erase(entries_.begin() + (found - ids_.begin()));
    ids_.erase(found);
}

bool ripper_schedule::get(const std::wstring& id, ripper_schedule_entry& entry) const {
    const auto found = std::ranges::find(ids_, id);
    if (found == ids_.end())
        return false;
    entry = entries_[found - ids_.begin()];
    return true;
}

void ripper_schedule::on_timer() {
    if (entries_.empty())
        return kill();
    const std::time_t now = std::time(nullptr);
    for (std::size_t index = 0; index < entries_.size();) {
        ripper_schedule_entry& entry = entries_[index];
        if (!entry.started) {
            if (now >= entry.start) {
                entry.started = true;
                ripper_window::start_scheduled(ids_[index]);
            }
            // One step a tick: an entry whose end has passed too is still started now and stopped
            // on the next tick.
            ++index;
            continue;
        }
        if (now < entry.end) {
            ++index;
            continue;
        }
        const std::wstring id = ids_[index];
        const bool found = ripper_window::stop_scheduled(id, entry.close_window);
        // The index stays, since the next entry moves into this place.
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
        ids_.erase(ids_.begin() + static_cast<std::ptrdiff_t>(index));
        if (found && entries_.empty())
            fire_all_saved();
    }
}
