// Takes the files, folders and tracks that are dropped on a `playlist_view`, and scrolls it at its edges meanwhile.
#pragma once

#include "common/core/timer.h"
#include "common/ui/drop_target.h"

class playlist_view;

class view_drop_target : public drop_target, private timer {
public:
    explicit view_drop_target(playlist_view& view);

    HRESULT STDMETHODCALLTYPE DragOver(DWORD key_state, POINTL point, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragLeave() override;
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD key_state, POINTL point, DWORD* effect) override;
    bool on_drop(const FORMATETC* format, STGMEDIUM& medium, DWORD* effect, POINTL* point) override;

private:
    void on_timer() override;

    playlist_view& view_;
};
