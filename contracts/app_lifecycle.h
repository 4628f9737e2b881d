// The program's start and exit. Each hook is called on the UI thread, for every component in registry order.
#pragma once

#include "contracts/component.h"

class app_lifecycle : public component {
public:
    static constexpr GUID kind = make_guid("{335431D4-5F3F-485B-B5C2-FBA0142BE8A8}");

    // Before the main window exists: read settings.
    virtual void on_init() {}
    // Once the main window exists: start services.
    virtual void on_start() {}
    // While the main window is being destroyed: close secondary windows.
    virtual void on_main_window_destroy() {}
    // After the message loop: save settings and end threads.
    virtual void on_quit() {}
};
