#pragma once

#include <windows.h>

#include <shobjidl.h>

#include "common/core/handles.h"
#include "common/export.h"

// Gives a drag the shell's drag image. Both operations answer E_FAIL where the shell has no such helper.
class VUMO_API drag_helper {
public:
    drag_helper();
    virtual ~drag_helper() = default;

    // `cursor` and `item` are in the same coordinates.
    HRESULT init_bitmap(HBITMAP image, const POINT& cursor, const RECT& item, IDataObject* object, COLORREF key);
    HRESULT init_window(HWND window, POINT point, IDataObject* object);

private:
    com_ptr<IDragSourceHelper> helper_;
};
