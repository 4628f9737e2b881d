// One value for each calling thread, such as the buffer that a service answers with while two sessions crossfade.
// Unlike `thread_local`, the values belong to their owner and go with it. The owner holds a lock around every call.
#pragma once

#include "common/core/handles.h"

#include <map>

template <class Value>
class per_thread {
public:
    // Every play has a thread of its own, so each newcomer clears away the values of those that have ended.
    Value& mine() {
        const DWORD id = GetCurrentThreadId();
        if (!entries_.contains(id)) {
            std::erase_if(entries_, [](const auto& entry) {
                return WaitForSingleObject(entry.second.thread.get(), 0) == WAIT_OBJECT_0;
            });
            entries_[id].thread.reset(OpenThread(SYNCHRONIZE, FALSE, id));
        }
        return entries_[id].value;
    }

    void drop_mine() { entries_.erase(GetCurrentThreadId()); }

    template <class Action>
    void for_each(Action action) {
        for (auto& [id, held] : entries_)
            action(held.value);
    }

private:
    struct entry {
        // Tells when the thread has ended, and keeps its id from being reused until then.
        unique_handle thread;
        Value value;
    };

    std::map<DWORD, entry> entries_;
};
