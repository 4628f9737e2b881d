#pragma once

#include <windows.h>

#include <oleidl.h>

#include <vector>

#include "common/export.h"
#include "common/ui/com_object.h"
#include "contracts/list_info.h"

// The dragging side of a drag with the left button. It refuses to drop on its own window or that window's children.
class VUMO_API drop_source : public com_object<IDropSource> {
public:
    explicit drop_source(HWND source_window) : window_(source_window) {}

    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape_pressed, DWORD key_state) override;
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD effect) override;

private:
    bool is_pointer_over_source() const;

    HWND window_;
};

// Runs a whole drag of copies of tracks out of a window. True when it ended in a drop.
VUMO_API bool drag_tracks(HWND source_window, std::vector<list_info> tracks, DWORD allowed_effects = DROPEFFECT_COPY);
