#include "common/ui/data_object.h"

#include <cstring>
#include <set>
#include <span>

#include "common/core/utility.h"
#include "common/ui/enum_format_etc.h"

namespace {

// The block of the track format. Any program can offer one, so its address is never followed unchecked.
struct track_reference {
    std::vector<list_info>* entries;
    UINT_PTR process_id;
};

std::set<std::vector<list_info>*>& living_entry_lists() {
    static std::set<std::vector<list_info>*> lists;
    return lists;
}

HGLOBAL global_block_of(std::span<const std::byte> bytes) {
    const HGLOBAL block = bytes.empty() ? nullptr : GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (block) {
        std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
        GlobalUnlock(block);
    }
    return block;
}

} // namespace

data_object::data_object(std::vector<std::wstring> files)
    : files_(std::move(files)), format_(global_block_format(CF_HDROP)) {}

data_object::data_object(std::vector<list_info> entries)
    : entries_(std::move(entries)), format_(global_block_format(track_format())) {
    living_entry_lists().insert(&entries_);
}

data_object::~data_object() {
    living_entry_lists().erase(&entries_);
}

CLIPFORMAT data_object::track_format() {
    static const auto id = static_cast<CLIPFORMAT>(RegisterClipboardFormatW(L"DOZEVODOZI_ZODAREV"));
    return id;
}

std::vector<list_info>* data_object::entries_of(HGLOBAL block) {
    track_reference reference{};
    const void* bytes = GlobalSize(block) >= sizeof reference ? GlobalLock(block) : nullptr;
    if (!bytes)
        return nullptr;
    std::memcpy(&reference, bytes, sizeof reference);
    GlobalUnlock(block);
    const bool is_ours =
        reference.process_id == GetCurrentProcessId() && living_entry_lists().contains(reference.entries);
    return is_ours ? reference.entries : nullptr;
}

HRESULT data_object::GetData(FORMATETC* format, STGMEDIUM* medium) {
    if (const HRESULT offered = QueryGetData(format); offered != S_OK)
        return offered;
    const track_reference reference{&entries_, GetCurrentProcessId()};
    *medium = {};
    medium->hGlobal = format_.cfFormat == CF_HDROP ? global_block_of(utility::create_drop_files(files_))
                                                   : global_block_of(std::as_bytes(std::span(&reference, 1)));
    if (!medium->hGlobal)
        return DV_E_FORMATETC;
    medium->tymed = TYMED_HGLOBAL;
    return S_OK;
}

HRESULT data_object::GetDataHere(FORMATETC* format, STGMEDIUM*) {
    if (!(format->dwAspect & DVASPECT_CONTENT))
        return DV_E_DVASPECT;
    return format->lindex != -1 ? DV_E_LINDEX : DV_E_FORMATETC;
}

HRESULT data_object::QueryGetData(FORMATETC* format) {
    if (!(format->dwAspect & DVASPECT_CONTENT))
        return DV_E_DVASPECT;
    if (format->cfFormat != format_.cfFormat)
        return DV_E_FORMATETC;
    if (format->lindex != -1)
        return DV_E_LINDEX;
    return format->tymed & TYMED_HGLOBAL ? S_OK : DV_E_FORMATETC;
}

HRESULT data_object::GetCanonicalFormatEtc(FORMATETC*, FORMATETC* canonical) {
    canonical->ptd = nullptr;
    return E_NOTIMPL;
}

HRESULT data_object::EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) {
    *formats = direction == DATADIR_GET ? new enum_format_etc(1, &format_) : nullptr;
    return *formats ? S_OK : E_NOTIMPL;
}

HRESULT data_object::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) {
    return OLE_E_ADVISENOTSUPPORTED;
}
