// One page of the options tree. The component is static; its window belongs to whoever created it. UI thread only.
#pragma once

#include "contracts/component.h"

#include <windows.h>

class config_page : public component {
public:
    static constexpr GUID kind = make_guid("{59713691-944D-41B6-886F-E74C82F45DC1}");

    // Creates the page as a child of `parent`. A negative flag asks for the system's colour in place of the one given.
    virtual HWND create(HWND parent, COLORREF back_colour, int back_flag, COLORREF text_colour, int text_flag) = 0;
    virtual const wchar_t* get_name() = 0;
    // Null for a top-level page.
    virtual const wchar_t* get_parent_name() = 0;
    virtual const wchar_t* get_module_path() = 0;
    // Stores the values shown, in the settings file and the live components.
    virtual void apply() = 0;
    // Restores the page's values to their defaults.
    virtual void reset() = 0;
};
