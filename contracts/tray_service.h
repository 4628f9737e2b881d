// The program's icons in the notification area. UI thread only.
#pragma once

#include "contracts/component.h"

class tray_service : public component {
public:
    static constexpr GUID kind = make_guid("{B8577BAB-E74E-4CEC-858B-38276D5BE078}");

    // While the icons are shown, the main window has no taskbar button.
    virtual void show(bool shown) = 0;
    virtual bool is_shown() = 0;
    virtual void hide_to_tray() = 0;
};
