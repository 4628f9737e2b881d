/*
 * Receives OLE drags for a window and hands their data to the derived class's on_drop. DragEnter
 * looks for a format that it can take and keeps it in matching_format_, without which the later
 * calls answer no effect; DragLeave and Drop clear it again. The shell's helper, where there is
 * one, is told of the steps as well, so that the drag image follows the pointer.
 */
#include "common/ui/drop_target.h"

#include <ole2.h>
#include <shellapi.h>
#include <shlobj.h>

#include <utility>

#include "common/ui/data_object.h"

namespace {

std::optional<FORMATETC> first_accepted_format(IDataObject& data) {
    // The order is the preference: a drag that offers both formats is taken as tracks.
    for (FORMATETC format : {global_block_format(data_object::track_format()), global_block_format(CF_HDROP)})
        if (data.QueryGetData(&format) == S_OK)
            return format;
    return std::nullopt;
}

void append_files(HDROP drop, std::vector<std::wstring>& files) {
    constexpr UINT how_many = 0xFFFFFFFF;
    for (UINT index = 0, count = DragQueryFileW(drop, how_many, nullptr, 0); index < count; ++index) {
        // The length leaves out the closing zero, but the size passed next must count it. For
        // C:\a.mp3 the first call answers 8 and the second is told 9; the extra zero falls on the
        // string's own terminator.
        std::wstring path(DragQueryFileW(drop, index, nullptr, 0), L'\0');
        DragQueryFileW(drop, index, path.data(), static_cast<UINT>(path.size()) + 1);
        files.emplace_back(path.c_str());
    }
}

} // namespace

drop_target::drop_target(HWND window) : window_(window) {}

HRESULT drop_target::DragEnter(IDataObject* data, DWORD key_state, POINTL point, DWORD* effect) {
    if (!data)
        return E_INVALIDARG;
    // The shell's helper is made at the first drag: most runs have none, and making it loads the shell.
    if (!asked_for_drag_images_) {
        // Set before the attempt, so that a failed one is not repeated at the next drag.
        asked_for_drag_images_ = true;
        CoCreateInstance(CLSID_DragDropHelper, nullptr, CLSCTX_INPROC_SERVER, IID_IDropTargetHelper,
                         drag_images_.put_void());
    }
    if (POINT pointer{point.x, point.y}; drag_images_)
        drag_images_->DragEnter(window_, data, &pointer, *effect);
    matching_format_ = first_accepted_format(*data);
    *effect = choose_effect(key_state, *effect);
    return S_OK;
}

HRESULT drop_target::DragOver(DWORD key_state, POINTL point, DWORD* effect) {
    if (POINT pointer{point.x, point.y}; drag_images_)
        drag_images_->DragOver(&pointer, *effect);
    *effect = choose_effect(key_state, *effect);
    return S_OK;
}

HRESULT drop_target::DragLeave() {
    if (drag_images_)
        drag_images_->DragLeave();
    matching_format_.reset();
    return S_OK;
}

HRESULT drop_target::Drop(IDataObject* data, DWORD key_state, POINTL point, DWORD* effect) {
    if (!data)
        return E_INVALIDARG;
    if (POINT pointer{point.x, point.y}; drag_images_)
        drag_images_->Drop(data, &pointer, *effect);
    *effect = choose_effect(key_state, *effect);

    // The handler may run the message queue, during which the window can go and this object with it.
    std::optional<FORMATETC> format = std::exchange(matching_format_, std::nullopt);
    // An effect other than none means that choose_effect saw a format, so `format` holds a value
    // wherever it is dereferenced. Past on_drop only locals and the caller's pointer are touched.
    STGMEDIUM medium{};
    if (*effect != DROPEFFECT_NONE && SUCCEEDED(data->GetData(&*format, &medium)) &&
        on_drop(&*format, medium, effect, &point))
        ReleaseStgMedium(&medium);
    *effect = DROPEFFECT_NONE;
    return S_OK;
}

DWORD drop_target::choose_effect(DWORD key_state, DWORD allowed) const {
    if (!matching_format_)
        return DROPEFFECT_NONE;
    // A key names one effect and there is no falling back: where the source does not allow it, the
    // mask leaves 0, which is DROPEFFECT_NONE.
    switch (key_state & (MK_CONTROL | MK_SHIFT)) {
    case MK_CONTROL | MK_SHIFT:
        return allowed & DROPEFFECT_LINK;
    case MK_CONTROL:
        return allowed & DROPEFFECT_COPY;
    case MK_SHIFT:
        return allowed & DROPEFFECT_MOVE;
    }
    // Without keys the first allowed effect wins, so a source that allows move and link gets a
    // move.
    for (const DWORD effect : {DROPEFFECT_COPY, DROPEFFECT_MOVE, DROPEFFECT_LINK})
        if (allowed & effect)
            return effect;
    return DROPEFFECT_NONE;
}

bool drop_target::drop_list(UINT format, STGMEDIUM& medium, std::vector<std::wstring>& files,
                            std::vector<list_info*>& entries) {
    // Both formats are read through a global memory handle, so any other medium is turned away.
    if (medium.tymed != TYMED_HGLOBAL)
        return false;
    if (format == CF_HDROP) {
        append_files(static_cast<HDROP>(medium.hGlobal), files);
        return true;
    }
    auto* tracks = format == data_object::track_format() ? data_object::entries_of(medium.hGlobal) : nullptr;
    if (!tracks)
        return false;
    for (list_info& track : *tracks)
        entries.push_back(&track);
    return true;
}
