/*
 * Hands a drag's picture to the shell's IDragSourceHelper, which the constructor creates and both
 * init methods test before use.
 */
#include "common/ui/drag_helper.h"

#include <shlobj.h>

drag_helper::drag_helper() {
    CoCreateInstance(CLSID_DragDropHelper, nullptr, CLSCTX_INPROC_SERVER, IID_IDragSourceHelper, helper_.put_void());
}

HRESULT drag_helper::init_bitmap(HBITMAP image, const POINT& cursor, const RECT& item, IDataObject* object,
                                 COLORREF key) {
    BITMAP size{};
    if (!helper_ || !GetObjectW(image, sizeof size, &size))
        return E_FAIL;
    // The offset is the pointer's place inside the item: a cursor at (50, 40) over an item whose
    // corner is (30, 30) gives (20, 10).
    SHDRAGIMAGE drag_image{.sizeDragImage = {size.bmWidth, size.bmHeight},
                           .ptOffset = {cursor.x - item.left, cursor.y - item.top},
                           .hbmpDragImage = image,
                           .crColorKey = key};
    return helper_->InitializeFromBitmap(&drag_image, object);
}

HRESULT drag_helper::init_window(HWND window, POINT point, IDataObject* object) {
    return helper_ ? helper_->InitializeFromWindow(window, &point, object) : E_FAIL;
}
