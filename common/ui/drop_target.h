#pragma once

#include <windows.h>

#include <oleidl.h>
#include <shobjidl.h>

#include <optional>
#include <string>
#include <vector>

#include "common/core/handles.h"
#include "common/export.h"
#include "common/ui/com_object.h"
#include "contracts/list_info.h"

// The receiving side of a drag, for tracks or else files. Its owner registers it with RegisterDragDrop and revokes it.
// Ctrl asks for a copy, Shift for a move and both for a link; the source is always told that nothing was taken.
class VUMO_API drop_target : public com_object<IDropTarget> {
public:
    explicit drop_target(HWND window);

    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD key_state, POINTL point, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragOver(DWORD key_state, POINTL point, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragLeave() override;
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD key_state, POINTL point, DWORD* effect) override;

    // The point is on the screen. True has the medium released; false keeps it for the derived class.
    virtual bool on_drop(const FORMATETC* format, STGMEDIUM& medium, DWORD* effect, POINTL* point) = 0;

    // Appends the dropped paths or tracks. The tracks stay the dragging side's: copy them before `on_drop` returns.
    // False for another format, and for tracks that were not dragged out of this process.
    static bool drop_list(UINT format, STGMEDIUM& medium, std::vector<std::wstring>& files,
                          std::vector<list_info*>& entries);

protected:
    HWND window() const { return window_; }

private:
    DWORD choose_effect(DWORD key_state, DWORD allowed) const;

    HWND window_;
    com_ptr<IDropTargetHelper> drag_images_;
    bool asked_for_drag_images_ = false;
    std::optional<FORMATETC> matching_format_;
};
