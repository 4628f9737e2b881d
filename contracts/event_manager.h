// Hands what happens to every `event_handler`, at once and on the calling thread.
#pragma once

#include "contracts/event_handler.h"

class event_manager : public component {
public:
    static constexpr GUID kind = make_guid("{AAB88F6A-6452-4855-B45C-11ABF2785748}");
    static constexpr int no_param = -1;

    virtual void fire(event_type type, component* subject, int param) = 0;
};
