#pragma once

#include <windows.h>

#include <objidl.h>

#include <string>
#include <vector>

#include "common/export.h"
#include "common/ui/com_object.h"
#include "contracts/list_info.h"

// What a drag carries: files as CF_HDROP, or tracks in the program's own format, which works within this process only.
// User-interface thread only.
class VUMO_API data_object : public com_object<IDataObject> {
public:
    explicit data_object(std::vector<std::wstring> files);
    explicit data_object(std::vector<list_info> entries);

    // The clipboard format of tracks.
    static CLIPFORMAT track_format();

    // The tracks that a block in that format refers to. Null unless they belong to a living object of this process.
    static std::vector<list_info>* entries_of(HGLOBAL block);

    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override;
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC* format, STGMEDIUM* medium) override;
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override;
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC* format, FORMATETC* canonical) override;
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override;
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override;
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    ~data_object() override;

    std::vector<std::wstring> files_;
    std::vector<list_info> entries_;
    FORMATETC format_;
};

// A format whose data is the whole content, in a global memory block.
constexpr FORMATETC global_block_format(CLIPFORMAT id) {
    return {.cfFormat = id, .dwAspect = DVASPECT_CONTENT, .lindex = -1, .tymed = TYMED_HGLOBAL};
}
