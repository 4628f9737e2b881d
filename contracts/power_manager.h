// Quits the program, or powers the computer off, once chosen events have happened or a time has come. Tools that
// announce the end of their work offer their event to the user through it. UI thread.
#pragma once

#include "contracts/component.h"

class power_manager : public component {
public:
    static constexpr GUID kind = make_guid("{972F6CA7-C4E5-4544-9524-7C557CE72C39}");

    // Opens the dialog with the event of that id among the chosen ones, for the user to confirm. Arms nothing.
    virtual bool add_event(const GUID* event_id) = 0;
    virtual void open_dialog() = 0;
};
