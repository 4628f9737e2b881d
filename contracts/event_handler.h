// Hears of every menu item and action that runs, and of every event. Calls come on the thread that fires, which may be
// any: window and timer work must be posted to the UI thread.
#pragma once

#include "contracts/component.h"

enum class event_type : int {
    menu_item = 0, // the subject is its menu_group, the param its index
    action = 1,    // the subject is its action_set, the param its index
    event = 2,     // the subject is an event_def
};

class event_handler : public component {
public:
    static constexpr GUID kind = make_guid("{D74B92A2-DC5C-442D-9A69-1C745CE9B57B}");

    virtual void on_event(event_type type, component* subject, int param) = 0;
};
