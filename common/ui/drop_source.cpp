/*
 * Runs a left-button drag of tracks through OLE's DoDragDrop, which asks the drop_source whether
 * to go on and which cursor to show. Over the source window or its direct children the cursor is
 * the "no" sign, and a release there cancels.
 */
#include "common/ui/drop_source.h"

#include <ole2.h>

#include "common/core/handles.h"
#include "common/ui/data_object.h"

HRESULT drop_source::QueryContinueDrag(BOOL escape_pressed, DWORD key_state) {
    if (escape_pressed || (key_state & MK_RBUTTON))
        return DRAGDROP_S_CANCEL;
    if (key_state & MK_LBUTTON)
        return S_OK;
    // Reached once the left button is up. With a null source window the release cancels wherever
    // it happens.
    return !window_ || is_pointer_over_source() ? DRAGDROP_S_CANCEL : DRAGDROP_S_DROP;
}

HRESULT drop_source::GiveFeedback(DWORD) {
    if (!is_pointer_over_source())
        return DRAGDROP_S_USEDEFAULTCURSORS;
    SetCursor(LoadCursorW(nullptr, IDC_NO));
    return S_OK;
}

bool drop_source::is_pointer_over_source() const {
    POINT pointer{};
    GetCursorPos(&pointer);
    const HWND under = WindowFromPoint(pointer);

    // GetParent would also name the owner of a top-level window, and the windows that the source owns are fair targets.
    return window_ && under && (under == window_ || GetAncestor(under, GA_PARENT) == window_);
}

bool drag_tracks(HWND source_window, std::vector<list_info> tracks, DWORD allowed_effects) {
    const com_ptr<IDataObject> data(new data_object(std::move(tracks)));
    const com_ptr<IDropSource> source(new drop_source(source_window));
    DWORD effect = DROPEFFECT_NONE;
    // Blocks until the drag is over. DoDragDrop needs OLE to be initialised on this thread.
    return DoDragDrop(data.get(), source.get(), allowed_effects, &effect) == DRAGDROP_S_DROP;
}
